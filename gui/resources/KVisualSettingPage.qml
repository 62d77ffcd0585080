import QtQuick 2.15
import "."

// The visual settings of the focused monitor and, beside them, the values of the chosen one.
// A setting the monitor does not have under that name, or whose value is none of the list's,
// is disabled.
Item {
    id: root

    property var kdcManager
    property var loadingScreen
    property var vcpPage
    property int currentItem: 0

    readonly property var levelSettings: ["RedaZI", "DerarAvar"]
    readonly property var levelNames: ["Off", "Light", "Normal", "Extreme", "Ultra"]

    function isLevels(name) {
        return levelSettings.indexOf(name) >= 0
    }

    // The FreeSync models call their adaptive sync "FreeSync Premium Pro"; the QA510 has
    // "DerarAvar" where the others have "RedaZI".
    function existsOnModel(name) {
        if (name === "Adaptive Sync")
            return !kdcManager.isFreeSync
        if (name === "RedaZI")
            return !kdcManager.isQA510
        return true
    }

    function valueText(name, value) {
        if (isLevels(name))
            return value >= 0 && value < levelNames.length ? levelNames[value] : ""
        return value === 0 ? "Off" : "On"
    }

    function rebuild() {
        while (settings.count > 3)
            settings.remove(settings.count - 1)
        if (kdcManager.isQA510) {
            settings.append({ name: "DerarAvar", enable: true })
            settings.append({ name: "DudevIdez", enable: true })
            settings.append({ name: "RuvovUder", enable: true })
        }
        if (kdcManager.isFreeSync)
            settings.append({ name: "FreeSync Premium Pro", enable: true })
    }

    function resyncAllValues() {
        rebuild()
        var firstEnabled = -1
        var texts = []
        for (var i = 0; i < settings.count; ++i) {
            var name = settings.get(i).name
            var value = kdcManager.getVcpvalueByName(name)
            var readable = vcpPage.settingsReadable && existsOnModel(name) && valueText(name, value) !== ""
            settings.setProperty(i, "enable", readable)
            texts.push(readable ? valueText(name, value) : "")
            if (readable && firstEnabled < 0)
                firstEnabled = i
        }
        values = texts
        if (currentItem >= settings.count || !settings.get(currentItem).enable)
            currentItem = Math.max(0, firstEnabled)
        control.resync()
    }

    function choose(value) {
        var name = settings.get(currentItem).name
        // The monitor rearranges other settings after these; the manager waits and reads it again.
        loadingScreen.run(function() { kdcManager.setVcpvalueByName(name, value) }, true)
        vcpPage.resyncAllValues()
    }

    property var values: []

    Component.onCompleted: resyncAllValues()

    KVisualSettingModel { id: settings }

    Text {
        id: heading
        text: "Visual Setting"
        font.family: KConstants.titleFont
        font.pixelSize: 24
        font.bold: true
        font.letterSpacing: 1
        color: KConstants.text
    }

    Column {
        id: list
        anchors.top: heading.bottom
        anchors.topMargin: 18
        width: 300
        spacing: 10

        Repeater {
            model: settings
            delegate: KCustomedButton {
                objectName: "visualSetting " + model.name
                width: list.width
                height: 48
                text: model.name
                valueText: root.values[index] !== undefined ? root.values[index] : ""
                enabled: model.enable
                selected: index === root.currentItem && model.enable
                onClicked: root.currentItem = index
            }
        }
    }

    KVisualSettingControlPage {
        id: control
        objectName: "visualSettingControl"
        anchors.top: list.top
        anchors.left: list.right
        anchors.leftMargin: 24
        anchors.right: parent.right
        height: implicitHeight
        kdcManager: root.kdcManager
        name: settings.count > 0 ? settings.get(root.currentItem).name : ""
        levels: root.isLevels(name)
        settingEnabled: settings.count > 0 && settings.get(root.currentItem).enable
        onValueChosen: root.choose(value)
    }
}
