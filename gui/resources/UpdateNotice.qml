import QtQuick 2.15
import QtQuick.Timeline 1.0
import "."

// Offers new software or new monitor firmware. "Update Now" hands over to the updater (the
// program then closes); the close button leaves it for the next start.
Item {
    id: root

    property var kdcManager
    property bool firmware: false

    // Before the manager is asked to update, for main.qml's log.
    signal updateRequested()
    signal closed()

    width: 560
    height: 320
    visible: false

    function open() {
        visible = true
        entrance.start()
    }
    function close() {
        visible = false
        closed()
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Item {
        id: panel
        width: parent.width
        height: parent.height

        Image {
            anchors.fill: parent
            source: "images/Popup_BG.png"
        }

        Image {
            id: icon
            x: 36
            y: 40
            source: "images/Icon_Update.png"
        }

        Column {
            id: texts
            anchors.left: icon.right
            anchors.leftMargin: 22
            anchors.right: parent.right
            anchors.rightMargin: 40
            anchors.top: icon.top
            spacing: 4

            Text {
                objectName: "noticeTitle"
                width: parent.width
                text: root.firmware ? "New Firmware" : "Kalio Display Controller"
                wrapMode: Text.Wrap
                font.family: KConstants.titleFont
                font.pixelSize: 28
                font.bold: true
                font.letterSpacing: 1
                color: KConstants.accent
            }
            Text {
                objectName: "noticeText"
                width: parent.width
                text: root.firmware ? "Version is available!" : "New Version is available!"
                wrapMode: Text.Wrap
                font.family: KConstants.titleFont
                font.pixelSize: 24
                color: KConstants.text
            }
            Item { width: 1; height: 10 }
            Text {
                width: parent.width
                text: root.firmware
                      ? "For your " + (root.kdcManager ? root.kdcManager.model : "") + ". Keep the monitor "
                        + "connected by USB and switched on while its firmware is written."
                      : "The program closes while the updater installs the new version and starts "
                        + "again when it is done."
                wrapMode: Text.Wrap
                font.family: KConstants.bodyFont
                font.pixelSize: 14
                lineHeight: 1.15
                color: KConstants.textDim
            }
        }

        KClickableImage {
            objectName: "noticeCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.top: parent.top
            anchors.topMargin: 12
            normalSource: "images/Icon_Close.png"
            hoverSource: "images/Icon_Close_hover.png"
            onClicked: root.close()
        }

        GeneralButton {
            objectName: "updateNowButton"
            anchors.right: parent.right
            anchors.rightMargin: 36
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 30
            text: "Update Now"
            onClicked: {
                root.updateRequested()
                console.log("Update...")
                if (root.firmware)
                    root.kdcManager.updateFirmware()
                else
                    root.kdcManager.updateSoftware()
            }
        }
    }

    // The panel rises and fades in; the icon pops.
    Timeline {
        id: timeline
        startFrame: 0
        endFrame: 1000
        enabled: true
        animations: [
            TimelineAnimation {
                id: entrance
                duration: 520
                from: 0
                to: 1000
            }
        ]

        KeyframeGroup {
            target: panel
            property: "opacity"
            Keyframe { frame: 0; value: 0 }
            Keyframe { frame: 450; value: 1 }
        }
        KeyframeGroup {
            target: panel
            property: "y"
            Keyframe { frame: 0; value: 36 }
            Keyframe { frame: 650; value: 0; easing.type: Easing.OutCubic }
        }
        KeyframeGroup {
            target: icon
            property: "scale"
            Keyframe { frame: 0; value: 0.55 }
            Keyframe { frame: 250; value: 0.55 }
            Keyframe { frame: 700; value: 1.12; easing.type: Easing.OutQuad }
            Keyframe { frame: 1000; value: 1.0; easing.type: Easing.InOutQuad }
        }
    }
}
