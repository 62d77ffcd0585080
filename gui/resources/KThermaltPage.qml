import QtQuick 2.15
import "."
import "links.js" as KLinks

// How to light the monitor together with Thermaltake's TT RGB PLUS. Information only: the
// syncing is done by Thermaltake's software.
Item {
    id: root

    Column {
        id: headingColumn
        spacing: -6
        Text {
            text: "THERMALTAKE TT"
            font.family: KConstants.titleFont
            font.pixelSize: 34
            font.bold: true
            font.letterSpacing: 3
            color: KConstants.text
        }
        Text {
            text: "RGB PLUS"
            font.family: KConstants.titleFont
            font.pixelSize: 26
            font.bold: true
            font.letterSpacing: 6
            color: KConstants.accent
        }
    }

    Text {
        id: explanation
        anchors.top: headingColumn.bottom
        anchors.topMargin: 14
        width: Math.min(parent.width, 720)
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        linkColor: KConstants.accent
        text: "Please download Thermaltake TT RGB software at "
              + "<a href=\"" + KLinks.thermaltakeDownload + "\">" + KLinks.thermaltakeDownload + "</a>"
              + "<br><br>Syncing works only with the Thermaltake products on its compatible product list."
              + "<br><br>For more information, please visit the Thermaltake website to see the compatible product list: "
              + "<a href=\"" + KLinks.thermaltakeHome + "\">" + KLinks.thermaltakeHome + "</a>"
        font.family: KConstants.bodyFont
        font.pixelSize: 15
        lineHeight: 1.2
        color: KConstants.text
        onLinkActivated: Qt.openUrlExternally(link)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    Image {
        anchors.top: explanation.bottom
        anchors.topMargin: 24
        source: "images/Banner_TT.png"
    }
}
