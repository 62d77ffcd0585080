import QtQuick 2.15
import "."

// The DISPLAY page: its three parts on the left, the chosen part's page beside them.
//
// What is enabled follows the values the manager holds for the focused monitor. A setting that
// could not be read is held as 0, so whether the monitor answered at all is told by the two
// settings that 0 can never be: its colour temperature and its gamma. Without either, none of
// the picture settings is offered.
Item {
    id: root

    property var kdcManager
    property var loadingScreen
    property int currentItem: 0
    property bool settingsReadable: false

    readonly property var pages: ["qrc:/Resources/KModePage.qml", "qrc:/Resources/KVisualSettingPage.qml",
                                  "qrc:/Resources/KImageAdjustPage.qml"]

    function readSettingsReadable() {
        return kdcManager.getVcpOptionValueByName("Color Temperature") !== ""
               || kdcManager.getVcpOptionValueByName("Gamma") !== ""
    }

    function resyncAllValues() {
        settingsReadable = readSettingsReadable()
        var mode = kdcManager.getVcpvalueByName("Mode")
        items.setProperty(0, "enabled", settingsReadable && mode >= 0 && mode < 10)
        items.setProperty(1, "enabled", settingsReadable)
        items.setProperty(2, "enabled", settingsReadable)
        if (!items.get(currentItem).enabled) {
            for (var i = 0; i < items.count; ++i) {
                if (items.get(i).enabled) {
                    currentItem = i
                    break
                }
            }
        }
        if (subPage.item)
            subPage.item.resyncAllValues()
    }

    function showPart(name) {
        for (var i = 0; i < items.count; ++i) {
            if (items.get(i).itemName === name && items.get(i).enabled)
                currentItem = i
        }
    }

    function loadSubPage() {
        subPage.setSource(pages[currentItem], { kdcManager: root.kdcManager, loadingScreen: root.loadingScreen,
                                                vcpPage: root })
    }

    onCurrentItemChanged: loadSubPage()
    onVisibleChanged: if (visible) resyncAllValues()
    Component.onCompleted: {
        resyncAllValues()
        loadSubPage()
    }

    KVCPItemModel { id: items }

    Text {
        id: heading
        text: "DISPLAY"
        font.family: KConstants.titleFont
        font.pixelSize: 32
        font.bold: true
        font.letterSpacing: 5
        color: KConstants.text
    }
    Text {
        anchors.left: heading.right
        anchors.leftMargin: 16
        anchors.baseline: heading.baseline
        text: root.kdcManager.model !== "" ? "Picture settings of your " + root.kdcManager.model : ""
        font.family: KConstants.bodyFont
        font.pixelSize: 14
        color: KConstants.textDim
    }
    Rectangle {
        id: rule
        anchors.top: heading.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: KConstants.accent }
            GradientStop { position: 0.5; color: "#334ffed2" }
            GradientStop { position: 1.0; color: "#00000000" }
        }
    }

    Column {
        id: itemColumn
        anchors.top: rule.bottom
        anchors.topMargin: 20
        width: 200
        spacing: 10

        Repeater {
            model: items
            delegate: KCustomedButton {
                objectName: "vcpItem " + model.itemName
                width: itemColumn.width
                height: 50
                fontSize: 19
                text: model.itemName.toUpperCase()
                enabled: model.enabled
                selected: index === root.currentItem && root.settingsReadable
                onClicked: root.currentItem = index
            }
        }
    }

    Loader {
        id: subPage
        objectName: "displaySubPage"
        anchors.top: rule.bottom
        anchors.topMargin: 20
        anchors.left: itemColumn.right
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: root.settingsReadable
    }

    // Nothing to offer: say why instead of showing settings that are not there.
    Rectangle {
        objectName: "noSettingsNotice"
        visible: !root.settingsReadable
        anchors.top: subPage.top
        anchors.left: subPage.left
        anchors.right: subPage.right
        height: 150
        color: KConstants.panel
        border.color: KConstants.panelBorder
        radius: 3

        Column {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 10
            Text {
                text: root.kdcManager.monitorList.length === 0 ? "No monitor" : "No picture settings"
                font.family: KConstants.titleFont
                font.pixelSize: 24
                font.bold: true
                color: KConstants.yellow
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                font.family: KConstants.bodyFont
                font.pixelSize: 15
                lineHeight: 1.2
                color: KConstants.text
                text: root.kdcManager.monitorList.length === 0
                      ? "No monitor of the Kalio family is connected."
                      : root.kdcManager.isGameMode
                        ? "The " + root.kdcManager.model + " has no picture settings to change here. Its lighting is on the RGB page."
                        : "The settings of the " + root.kdcManager.model + " could not be read. Make sure DDC/CI is "
                          + "turned on in the monitor's OSD menu, then start the program again."
            }
        }
    }
}
