import QtQuick 2.15
import "."

// The picture modes. The highlighted one is the monitor's current mode; choosing another writes
// it and reads the monitor again, since a mode brings its own settings.
Item {
    id: root

    property var kdcManager
    property var loadingScreen
    property var vcpPage
    property int currentMode: -1

    function resyncAllValues() {
        currentMode = kdcManager.currentMode
    }

    function chooseMode(index) {
        if (index === currentMode)
            return
        currentMode = index
        loadingScreen.runLater(function() {
            kdcManager.currentMode = index
            vcpPage.resyncAllValues()
        })
    }

    Component.onCompleted: resyncAllValues()

    KModeModel { id: modes }

    Text {
        id: heading
        text: "Picture Mode"
        font.family: KConstants.titleFont
        font.pixelSize: 24
        font.bold: true
        font.letterSpacing: 1
        color: KConstants.text
    }
    Text {
        id: hint
        anchors.top: heading.bottom
        anchors.topMargin: 2
        text: "The monitor's picture presets. The highlighted one is in use."
        font.family: KConstants.bodyFont
        font.pixelSize: 13
        color: KConstants.textDim
    }

    Grid {
        id: grid
        anchors.top: hint.bottom
        anchors.topMargin: 18
        columns: 2
        columnSpacing: 14
        rowSpacing: 12

        Repeater {
            model: modes
            delegate: KCustomedButton {
                objectName: "mode " + model.mode
                width: (root.width - grid.columnSpacing) / 2
                height: 50
                text: model.mode
                valueText: index === root.currentMode ? "ACTIVE" : ""
                enabled: model.enable
                selected: index === root.currentMode
                onClicked: root.chooseMode(index)
            }
        }
    }
}
