import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "."

// An option setting: a combo box with the focused model's options, set to the current one.
Item {
    id: root

    property var kdcManager
    property var loadingScreen
    property string name: ""
    property var options: []
    property bool syncing: false

    signal written()

    function resync() {
        syncing = true
        options = kdcManager.getVcpOptionSetListByNmae(name)
        combo.currentIndex = options.indexOf(kdcManager.getVcpOptionValueByName(name))
        syncing = false
    }

    // The colour temperature (and the QA520's refresh limit) make the monitor change other
    // settings; the manager waits for that and reads it again, which takes a few seconds.
    function slowWrite() {
        return name === "Color Temperature" || (name === "Hertz Limiter" && kdcManager.model === "QA520")
    }

    function choose(index) {
        if (syncing || index < 0 || index >= options.length)
            return
        var option = options[index]
        loadingScreen.run(function() { kdcManager.setOptionValueByName(name, option) }, slowWrite())
        written()
    }

    Component.onCompleted: resync()

    Rectangle {
        anchors.fill: parent
        color: "#660a0f1a"
        border.color: KConstants.panelBorder
        radius: 3
    }

    Text {
        id: nameText
        x: 24
        y: 18
        text: root.name
        font.family: KConstants.titleFont
        font.pixelSize: 24
        font.bold: true
        color: root.enabled ? KConstants.accent : KConstants.textDisabled
    }
    Text {
        anchors.left: nameText.left
        anchors.top: nameText.bottom
        text: root.options.length + " options on the " + root.kdcManager.model
        font.family: KConstants.bodyFont
        font.pixelSize: 13
        color: KConstants.textDim
    }

    ComboBox {
        id: combo
        objectName: "optionCombo"
        x: 24
        y: 110
        width: parent.width - 48
        height: 44
        model: root.options
        onActivated: root.choose(index)

        style: ComboBoxStyle {
            background: Rectangle {
                implicitHeight: 44
                radius: 3
                color: control.hovered ? KConstants.panelHover : "#e60b111c"
                border.color: control.activeFocus || control.pressed ? KConstants.accent : "#3f5675"
                Image {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    source: control.hovered ? "images/Combo_Arrow_hover.png" : "images/Combo_Arrow.png"
                }
            }
            label: Text {
                leftPadding: 8
                verticalAlignment: Text.AlignVCenter
                text: control.currentText
                font.family: KConstants.titleFont
                font.pixelSize: 20
                font.bold: true
                color: control.enabled ? KConstants.text : KConstants.textDisabled
            }
            __dropDownStyle: MenuStyle {
                frame: Rectangle {
                    color: "#f20b111c"
                    border.color: KConstants.accent
                }
                itemDelegate.label: Text {
                    leftPadding: 6
                    text: styleData.text
                    verticalAlignment: Text.AlignVCenter
                    font.family: KConstants.titleFont
                    font.pixelSize: 18
                    font.bold: styleData.checked
                    color: styleData.selected ? KConstants.textOnAccent
                         : styleData.checked ? KConstants.accent : KConstants.text
                }
                itemDelegate.background: Rectangle {
                    implicitHeight: 34
                    color: styleData.selected ? KConstants.accent : "transparent"
                }
                itemDelegate.checkmarkIndicator: Item {
                    implicitWidth: 4
                }
            }
        }
    }
}
