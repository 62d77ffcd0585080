import QtQuick 2.15
import "."

// The lighting of the focused monitor: on or off, an effect from the model's list with its
// moving preview, or a single colour.
Item {
    id: root

    property var kdcManager
    // What the lighting was last set to from here: an effect, "Solid", "Disable" or nothing yet.
    property string activeMode: ""
    property bool is_append_jazz_and_kalio_global: kdcManager.isQA531UG

    readonly property var modeList: kdcManager.isQA520QC ? qcModes : standardModes

    function previewUrl(preview) {
        if (kdcManager.isQA520QC)
            return "qrc:/Resources/images/QA520QC_gif/QA520QC_" + preview + ".gif"
        return "qrc:/Resources/images/QA 520_gif/Mode_" + preview + "_370x405.gif"
    }

    function indexOfMode(mode) {
        for (var i = 0; i < modeList.count; ++i) {
            if (modeList.get(i).mode === mode)
                return i
        }
        return -1
    }

    function updateAppendedModes() {
        while (standardModes.count > 4)
            standardModes.remove(standardModes.count - 1)
        if (is_append_jazz_and_kalio_global) {
            standardModes.append({ mode: "Jazz", preview: "Jazz" })
            standardModes.append({ mode: "Kalio Global", preview: "Kalio-Global" })
        }
    }

    function setMode(mode) {
        activeMode = mode
        kdcManager.setRGBMode(mode)
    }

    // Another monitor has the focus: its lighting state is its own, and unknown here.
    function monitorSelectionChanged() {
        activeMode = ""
    }

    onIs_append_jazz_and_kalio_globalChanged: updateAppendedModes()
    Component.onCompleted: updateAppendedModes()

    KRGBModel { id: standardModes }
    KRGB520QCModel { id: qcModes }

    Text {
        id: heading
        text: "RGB Control"
        font.family: KConstants.titleFont
        font.pixelSize: 32
        font.bold: true
        font.letterSpacing: 3
        color: KConstants.text
    }

    Row {
        anchors.left: heading.right
        anchors.leftMargin: 28
        anchors.verticalCenter: heading.verticalCenter
        spacing: 10

        GeneralButton {
            objectName: "rgbOn"
            width: 100
            height: 38
            text: "On"
            highlighted: root.activeMode !== "" && root.activeMode !== "Disable"
            onClicked: {
                console.log("rgb on clicked")
                root.setMode("Rainbow")
            }
        }
        GeneralButton {
            objectName: "rgbOff"
            width: 100
            height: 38
            text: "Off"
            highlighted: root.activeMode === "Disable"
            onClicked: {
                console.log("rgb off clicked")
                root.setMode("Disable")
            }
        }
    }

    KRainbowCycle {
        id: rainbow
        anchors.top: heading.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 3
        active: root.activeMode !== "Disable"
    }

    Text {
        id: listTitle
        anchors.top: rainbow.bottom
        anchors.topMargin: 18
        text: "LIGHTING EFFECT"
        font.family: KConstants.titleFont
        font.pixelSize: 15
        font.bold: true
        font.letterSpacing: 2
        color: KConstants.textDim
    }

    Column {
        id: modeColumn
        anchors.top: listTitle.bottom
        anchors.topMargin: 10
        width: 200
        spacing: 8

        Repeater {
            model: root.modeList
            delegate: KCustomedButton {
                objectName: "rgbMode " + model.mode
                width: modeColumn.width
                height: 46
                text: model.mode
                selected: model.mode === root.activeMode
                onClicked: root.setMode(model.mode)
            }
        }
    }

    Item {
        id: previewArea
        anchors.top: modeColumn.top
        anchors.left: modeColumn.right
        anchors.leftMargin: 20
        width: 370
        height: 405

        readonly property int shownIndex: Math.max(0, root.indexOfMode(root.activeMode))

        KContentGIFItem {
            objectName: "rgbPreview"
            anchors.fill: parent
            visible: root.activeMode !== "Disable" && root.activeMode !== "Solid"
            source: root.modeList.count > 0 ? root.previewUrl(root.modeList.get(previewArea.shownIndex).preview) : ""
            caption: root.modeList.count > 0 ? root.modeList.get(previewArea.shownIndex).mode.toUpperCase() : ""
        }

        // A single colour, or the lighting off.
        Rectangle {
            anchors.fill: parent
            visible: root.activeMode === "Disable" || root.activeMode === "Solid"
            color: "#05080e"
            border.color: KConstants.panelBorder
            radius: 3

            Rectangle {
                anchors.centerIn: parent
                width: 220
                height: 220
                radius: 110
                visible: root.activeMode === "Solid"
                color: colorControl.currentColor
                opacity: 0.9
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                text: root.activeMode === "Solid" ? "SOLID COLOUR" : "LIGHTING OFF"
                font.family: KConstants.titleFont
                font.pixelSize: 20
                font.bold: true
                font.letterSpacing: 3
                color: root.activeMode === "Solid" ? KConstants.text : KConstants.textDim
            }
        }
    }

    KMonitorRGBControl {
        id: colorControl
        objectName: "rgbColorControl"
        anchors.top: previewArea.top
        anchors.left: previewArea.right
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.bottom: previewArea.bottom
        kdcManager: root.kdcManager
        solidActive: root.activeMode === "Solid"
        onColorPicked: {
            root.activeMode = "Solid"
            root.kdcManager.setRGBColor(r, g, b)
        }
    }
}
