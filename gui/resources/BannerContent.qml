import QtQuick 2.15
import "."

// One banner: a picture with its caption; a click opens its link in the browser. When the
// picture from the maker's service cannot be loaded, the built-in one stays.
Item {
    id: root

    property string image: ""
    property string title: ""
    property string link: ""
    property string fallbackImage: ""
    property int captionSize: 17

    property bool imageFailed: false
    readonly property bool showingFallback: imageFailed || image === ""

    onImageChanged: imageFailed = false

    clip: true

    Rectangle {
        anchors.fill: parent
        color: "#05080e"
    }

    Image {
        id: picture
        objectName: "bannerPicture"
        anchors.fill: parent
        source: root.showingFallback ? root.fallbackImage : root.image
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        onStatusChanged: {
            if (status === Image.Error && !root.showingFallback)
                root.imageFailed = true
        }
        scale: area.containsMouse ? 1.03 : 1.0
        Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutQuad } }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: caption.height + 36
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#00000000" }
            GradientStop { position: 0.45; color: "#b3000000" }
            GradientStop { position: 1.0; color: "#e6000000" }
        }
    }

    Text {
        id: caption
        objectName: "bannerCaption"
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        text: root.title
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.family: KConstants.titleFont
        font.pixelSize: root.captionSize
        font.bold: true
        font.letterSpacing: 0.5
        color: KConstants.text
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: area.containsMouse ? KConstants.accent : KConstants.panelBorder
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.link !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (root.link !== "") Qt.openUrlExternally(root.link)
    }
}
