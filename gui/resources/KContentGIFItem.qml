import QtQuick 2.15
import "."

// The moving preview of a lighting effect, in its frame.
Item {
    id: root

    property url source
    property string caption: ""

    implicitWidth: 370
    implicitHeight: 405

    Rectangle {
        anchors.fill: parent
        anchors.margins: -1
        color: "#05080e"
        border.color: KConstants.panelBorder
        radius: 3
    }

    AnimatedImage {
        id: gif
        objectName: "previewImage"
        anchors.fill: parent
        source: root.source
        fillMode: Image.PreserveAspectFit
        playing: root.visible
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        visible: root.caption !== ""
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#00000000" }
            GradientStop { position: 1.0; color: "#cc000000" }
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: root.caption
            font.family: KConstants.titleFont
            font.pixelSize: 18
            font.bold: true
            font.letterSpacing: 2
            color: KConstants.text
        }
    }
}
