import QtQuick 2.15
import "."

// The values of one visual setting: On and Off, or the levels from Off to Ultra. The value in
// force is marked.
Item {
    id: root

    property var kdcManager
    property string name: ""
    property bool levels: false
    property bool settingEnabled: true
    property int value: -1

    signal valueChosen(int value)

    // "On" comes first in the list but is the value 1.
    function valueAt(index) {
        return levels ? index : (index === 0 ? 1 : 0)
    }

    function resync() {
        value = name !== "" ? kdcManager.getVcpvalueByName(name) : -1
        var list = levels ? levelModel : toggleModel
        for (var i = 0; i < list.count; ++i) {
            var current = levels ? valueAt(i) === value : (valueAt(i) === 1) === (value !== 0)
            list.setProperty(i, "modelcolor", current && settingEnabled ? KConstants.accent.toString() : "white")
        }
    }

    onNameChanged: resync()
    onLevelsChanged: resync()
    onSettingEnabledChanged: resync()

    KVisualSettingControlModel { id: levelModel }
    ListModel {
        id: toggleModel
        ListElement { mode: "On"; enable: true; modelcolor: "white" }
        ListElement { mode: "Off"; enable: true; modelcolor: "white" }
    }

    Rectangle {
        anchors.fill: parent
        color: "#660a0f1a"
        border.color: KConstants.panelBorder
        radius: 3
    }

    Text {
        id: title
        x: 20
        y: 16
        text: root.name
        font.family: KConstants.titleFont
        font.pixelSize: 22
        font.bold: true
        color: root.settingEnabled ? KConstants.accent : KConstants.textDisabled
    }

    implicitHeight: values.y + values.height + 20

    Column {
        id: values
        anchors.top: title.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        spacing: 8

        Repeater {
            model: root.levels ? levelModel : toggleModel
            delegate: KCustomedButton {
                objectName: "value " + model.mode
                width: parent.width
                height: 42
                text: model.mode
                textColor: model.modelcolor
                selected: model.modelcolor !== "white"
                enabled: model.enable && root.settingEnabled
                onClicked: root.valueChosen(root.valueAt(index))
            }
        }
    }
}
