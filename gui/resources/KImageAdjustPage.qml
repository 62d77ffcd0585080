import QtQuick 2.15
import "."

// The image adjustments with their current values, and the editor of the chosen one: a slider or
// an option list. An option list whose current value is none of the model's options is disabled.
Item {
    id: root

    property var kdcManager
    property var loadingScreen
    property var vcpPage
    property int currentItem: 4 // Brightness: what people come for
    property var values: []

    function valueText(i) {
        var entry = adjustments.get(i)
        if (entry.isSlider)
            return String(kdcManager.getVcpvalueByName(entry.name))
        return kdcManager.getVcpOptionValueByName(entry.name)
    }

    function resyncAllValues() {
        var texts = []
        for (var i = 0; i < adjustments.count; ++i) {
            var entry = adjustments.get(i)
            var text = valueText(i)
            var readable = vcpPage.settingsReadable && (entry.isSlider || text !== "")
            adjustments.setProperty(i, "enable", readable)
            texts.push(readable ? text : "")
        }
        values = texts
        if (!adjustments.get(currentItem).enable) {
            for (var j = 0; j < adjustments.count; ++j) {
                if (adjustments.get(j).enable) {
                    currentItem = j
                    break
                }
            }
        }
        if (editor.item)
            editor.item.resync()
    }

    function loadEditor() {
        var entry = adjustments.get(currentItem)
        var properties = { kdcManager: root.kdcManager, loadingScreen: root.loadingScreen, name: entry.name }
        if (entry.isSlider) {
            properties.title = entry.title
            properties.from = entry.from
            properties.to = entry.to
            editor.setSource("qrc:/Resources/KSliderControlPage.qml", properties)
        } else {
            editor.setSource("qrc:/Resources/KOptionControlPage.qml", properties)
        }
    }

    onCurrentItemChanged: loadEditor()
    Component.onCompleted: {
        resyncAllValues()
        loadEditor()
    }

    KImageAdjustModel { id: adjustments }

    Text {
        id: heading
        text: "Image Adjust"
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
        spacing: 8

        Repeater {
            model: adjustments
            delegate: KCustomedButton {
                objectName: "imageAdjust " + model.name
                width: list.width
                height: 44
                text: model.name
                valueText: root.values[index] !== undefined ? root.values[index] : ""
                enabled: model.enable
                selected: index === root.currentItem && model.enable
                onClicked: root.currentItem = index
            }
        }
    }

    Loader {
        id: editor
        objectName: "imageAdjustEditor"
        anchors.top: list.top
        anchors.left: list.right
        anchors.leftMargin: 24
        anchors.right: parent.right
        height: 230

        Connections {
            target: editor.item
            // Other settings may have moved with this one (a colour temperature brings its own
            // brightness and contrast): show what the monitor holds now.
            function onWritten() { root.vcpPage.resyncAllValues() }
        }
    }
}
