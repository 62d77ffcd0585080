import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "."
import "TermsOfUse.js" as KTerms

// The terms of use, shown until the user accepts them once. Finish passes on the choice made;
// Cancel is not accepting.
Item {
    id: root

    signal accepted()
    signal notAccepted()

    width: 820
    height: 640

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    BorderImage {
        anchors.fill: parent
        source: "images/Popup_BG.png"
        border { left: 40; top: 40; right: 40; bottom: 40 }
    }

    Text {
        id: heading
        x: 40
        y: 26
        text: "TERMS OF USE"
        font.family: KConstants.titleFont
        font.pixelSize: 30
        font.bold: true
        font.letterSpacing: 4
        color: KConstants.accent
    }

    Text {
        anchors.left: heading.right
        anchors.leftMargin: 16
        anchors.baseline: heading.baseline
        text: KConstants.productName
        font.family: KConstants.bodyFont
        font.pixelSize: 14
        color: KConstants.textDim
    }

    Rectangle {
        id: frame
        anchors.top: heading.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.leftMargin: 36
        anchors.right: parent.right
        anchors.rightMargin: 36
        anchors.bottom: choices.top
        anchors.bottomMargin: 14
        color: "#99070b14"
        border.color: KConstants.panelBorder
        radius: 3

        Flickable {
            id: scroll
            objectName: "termsScroll"
            anchors.fill: parent
            anchors.margins: 2
            anchors.rightMargin: 14
            clip: true
            contentWidth: width
            contentHeight: termsText.height
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            Text {
                id: termsText
                objectName: "termsText"
                width: scroll.width - 24
                x: 14
                padding: 4
                textFormat: Text.RichText
                text: KTerms.html
                wrapMode: Text.Wrap
                font.family: KConstants.bodyFont
                font.pixelSize: 14
                lineHeight: 1.15
                color: "#d4dae4"
                onLinkActivated: Qt.openUrlExternally(link)
            }

            MouseArea {
                width: scroll.contentWidth
                height: scroll.contentHeight
                acceptedButtons: Qt.NoButton
                cursorShape: termsText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        // The scroll bar: its handle shows where the view is and can be dragged.
        Item {
            id: scrollBar
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 4
            width: 8
            visible: scroll.contentHeight > scroll.height

            Rectangle {
                id: handle
                width: parent.width
                radius: 4
                height: Math.max(30, parent.height * scroll.height / Math.max(1, scroll.contentHeight))
                y: (parent.height - height) * scroll.contentY / Math.max(1, scroll.contentHeight - scroll.height)
                color: handleArea.containsMouse || handleArea.pressed ? KConstants.accent : "#3a4d66"

                MouseArea {
                    id: handleArea
                    anchors.fill: parent
                    hoverEnabled: true
                    property real pressY: 0
                    property real pressContentY: 0
                    onPressed: {
                        pressY = mapToItem(scrollBar, mouse.x, mouse.y).y
                        pressContentY = scroll.contentY
                    }
                    onPositionChanged: {
                        if (!pressed)
                            return
                        var range = scroll.contentHeight - scroll.height
                        var moved = (mapToItem(scrollBar, mouse.x, mouse.y).y - pressY)
                                    / Math.max(1, scrollBar.height - handle.height) * range
                        scroll.contentY = Math.max(0, Math.min(range, pressContentY + moved))
                    }
                }
            }
        }
    }

    ExclusiveGroup { id: choiceGroup }

    Component {
        id: choiceStyle
        RadioButtonStyle {
            spacing: 10
            indicator: Image {
                source: control.checked ? "images/Radio_On.png" : "images/Radio_Off.png"
            }
            label: Text {
                text: control.text
                font.family: KConstants.bodyFont
                font.pixelSize: 15
                color: control.hovered ? KConstants.accent : KConstants.text
            }
        }
    }

    Column {
        id: choices
        anchors.left: frame.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        spacing: 10

        RadioButton {
            id: acceptChoice
            objectName: "acceptChoice"
            text: "I accept the terms of the agreement"
            exclusiveGroup: choiceGroup
            style: choiceStyle
        }
        RadioButton {
            id: declineChoice
            objectName: "declineChoice"
            text: "I do not accept the terms of the agreement"
            exclusiveGroup: choiceGroup
            style: choiceStyle
        }
    }

    Row {
        anchors.right: frame.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        spacing: 16

        GeneralButton {
            objectName: "finishButton"
            text: "Finish"
            enabled: acceptChoice.checked || declineChoice.checked
            onClicked: acceptChoice.checked ? root.accepted() : root.notAccepted()
        }
        GeneralButton {
            objectName: "cancelButton"
            text: "Cancel"
            onClicked: root.notAccepted()
        }
    }
}
