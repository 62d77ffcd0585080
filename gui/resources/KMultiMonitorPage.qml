import QtQuick 2.15
import "."

// The monitor chooser: the family monitors found, the focused one highlighted. Hovering one
// shows its name on its own screen; clicking one makes it the monitor the pages work on.
Item {
    id: root

    property var kdcManager
    property int monitorIndex: 0

    signal closed()

    function open() {
        visible = true
    }
    function close() {
        preview.visible = false
        visible = false
        closed()
    }

    width: Math.max(560, tiles.width + 80)
    height: 320
    visible: false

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
        id: title
        x: 36
        y: 28
        text: "Choosed your monitor here"
        font.family: KConstants.titleFont
        font.pixelSize: 26
        font.bold: true
        font.letterSpacing: 1
        color: KConstants.accent
    }

    KClickableImage {
        objectName: "chooserCloseButton"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.top: parent.top
        anchors.topMargin: 12
        normalSource: "images/Icon_Close.png"
        hoverSource: "images/Icon_Close_hover.png"
        onClicked: root.close()
    }

    Row {
        id: tiles
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: title.bottom
        anchors.topMargin: 30
        spacing: 16

        Repeater {
            model: root.kdcManager.monitorList
            delegate: Rectangle {
                id: tile
                objectName: "monitor " + index
                // A new focus is announced by modelChanged, not focusIndexChanged.
                readonly property bool current: index === (root.kdcManager.model, root.kdcManager.focusIndex)
                width: 150
                height: 150
                radius: 4
                color: current ? Qt.rgba(0.31, 1.0, 0.82, 0.16) : area.containsMouse ? KConstants.panelHover : KConstants.panel
                border.color: current ? KConstants.accent : area.containsMouse ? "#3f5675" : KConstants.panelBorder

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 16
                    width: 96
                    height: 72
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    source: modelData === "QA520QC" ? "images/QA520QC.png" : "images/QA520.png"
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 94
                    text: modelData
                    font.family: KConstants.titleFont
                    font.pixelSize: 22
                    font.bold: true
                    color: tile.current ? KConstants.accent : KConstants.text
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 120
                    text: "MONITOR " + (index + 1)
                    font.family: KConstants.titleFont
                    font.pixelSize: 13
                    font.letterSpacing: 2
                    color: KConstants.textDim
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onContainsMouseChanged: {
                        if (containsMouse) {
                            preview.modelName = modelData
                            preview.position = index
                            preview.x = root.kdcManager.getMonitorPositionXbyIndex(index) + 40
                            preview.y = root.kdcManager.getMonitorPositionYbyIndex(index) + 40
                            preview.visible = true
                        } else if (preview.position === index) {
                            preview.visible = false
                        }
                    }
                    onClicked: {
                        root.monitorIndex = index
                        root.close()
                    }
                }
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        text: "Point at a monitor to see it named on its screen."
        font.family: KConstants.bodyFont
        font.pixelSize: 13
        color: KConstants.textDim
    }

    KMonitorPreview {
        id: preview
        objectName: "monitorPreview"
        visible: false
    }
}
