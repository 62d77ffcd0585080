import QtQuick 2.15
import "."

// Lighting together with other makers' ecosystems: a button for each, and its page.
Item {
    id: root

    property var kdcManager
    property string currentPartner: "razer"

    Image {
        anchors.fill: parent
        source: "qrc:/Resources/images/BG_01.png"
        fillMode: Image.PreserveAspectCrop
    }

    Text {
        id: heading
        x: 24
        y: 14
        text: "RGB ALLIANCE"
        font.family: KConstants.titleFont
        font.pixelSize: 32
        font.bold: true
        font.letterSpacing: 5
        color: KConstants.text
    }

    Row {
        id: partnerButtons
        anchors.left: heading.left
        anchors.top: heading.bottom
        anchors.topMargin: 14
        spacing: 12

        GeneralButton {
            objectName: "razerPageButton"
            width: 200
            text: "CHROMA"
            fontSize: 17
            highlighted: root.currentPartner === "razer"
            onClicked: root.currentPartner = "razer"
        }
        GeneralButton {
            objectName: "thermaltakePageButton"
            width: 200
            text: "TT RGB PLUS"
            fontSize: 17
            highlighted: root.currentPartner === "thermaltake"
            onClicked: root.currentPartner = "thermaltake"
        }
    }

    KRazerControl {
        objectName: "razerControl"
        anchors.top: partnerButtons.bottom
        anchors.topMargin: 18
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        visible: root.currentPartner === "razer"
        kdcManager: root.kdcManager
    }

    KThermaltPage {
        objectName: "thermaltakePage"
        anchors.top: partnerButtons.bottom
        anchors.topMargin: 18
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        visible: root.currentPartner === "thermaltake"
    }
}
