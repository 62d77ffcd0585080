import QtQuick 2.15
import "."

// A dialog panel with a title, a message and one or two buttons.
Item {
    id: root

    property string title: ""
    property string message: ""
    property url icon: "images/Icon_Warning.png"
    property string confirmText: "Confirm"
    property string cancelText: ""
    default property alias extra: extraArea.data

    signal confirmed()
    signal cancelled()

    width: 560
    height: 320
    visible: false

    function open() { visible = true }
    function close() { visible = false }

    // Clicks on the panel stay on the panel.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Image {
        anchors.fill: parent
        source: "images/Popup_BG.png"
    }

    Image {
        id: iconImage
        x: 32
        y: 32
        width: 56
        height: 56
        source: root.icon
    }

    Text {
        id: titleText
        anchors.left: iconImage.right
        anchors.leftMargin: 18
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.verticalCenter: iconImage.verticalCenter
        text: root.title
        elide: Text.ElideRight
        font.family: KConstants.titleFont
        font.pixelSize: 26
        font.bold: true
        font.letterSpacing: 1
        color: KConstants.accent
    }

    Text {
        id: messageText
        anchors.top: iconImage.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.leftMargin: 36
        anchors.right: parent.right
        anchors.rightMargin: 36
        text: root.message
        wrapMode: Text.Wrap
        font.family: KConstants.bodyFont
        font.pixelSize: 16
        lineHeight: 1.2
        color: KConstants.text
    }

    Item {
        id: extraArea
        anchors.top: messageText.bottom
        anchors.topMargin: 12
        anchors.left: messageText.left
        anchors.right: messageText.right
        anchors.bottom: buttons.top
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        spacing: 16

        GeneralButton {
            objectName: "cancelButton"
            visible: root.cancelText !== ""
            text: root.cancelText
            onClicked: root.cancelled()
        }
        GeneralButton {
            objectName: "confirmButton"
            text: root.confirmText
            onClicked: root.confirmed()
        }
    }
}
