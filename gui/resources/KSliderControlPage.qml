import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "."

// A slider setting: the slider, arrows that step it by one (held down, they repeat), and the
// value. Dragging writes when the handle is let go; steps that come while a write runs are
// gathered into one write after it.
Item {
    id: root

    property var kdcManager
    property var loadingScreen
    property string name: ""
    property string title: ""
    property int from: 0
    property int to: 100

    property bool syncing: false
    property bool writing: false
    property int pendingValue: -1
    property int writtenValue: -1

    signal written()

    function resync() {
        syncing = true
        var value = kdcManager.getVcpvalueByName(name)
        slider.value = Math.max(from, Math.min(to, value))
        writtenValue = Math.round(slider.value)
        syncing = false
    }

    function commit(value) {
        pendingValue = value
        if (writing)
            return
        writing = true
        loadingScreen.begin(false)
        try {
            while (writtenValue !== pendingValue) {
                writtenValue = pendingValue
                kdcManager.setVcpvalueByName(name, writtenValue)
            }
        } finally {
            loadingScreen.end()
            writing = false
        }
        written()
    }

    // An arrow steps once when pressed, and again and again while it is held.
    function holdArrow(held, direction) {
        if (held) {
            step(direction)
            repeat.direction = direction
            repeat.interval = 420
            repeat.restart()
        } else {
            repeat.stop()
        }
    }

    function step(direction) {
        slider.value = Math.max(from, Math.min(to, Math.round(slider.value) + direction))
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
        text: root.title
        font.family: KConstants.bodyFont
        font.pixelSize: 13
        color: KConstants.textDim
    }

    Text {
        objectName: "sliderValue"
        anchors.right: parent.right
        anchors.rightMargin: 28
        y: 8
        text: Math.round(slider.value)
        font.family: KConstants.titleFont
        font.pixelSize: 64
        font.bold: true
        color: root.enabled ? KConstants.text : KConstants.textDisabled
    }

    Row {
        id: controls
        anchors.horizontalCenter: parent.horizontalCenter
        y: 130
        spacing: 12

        KClickableImage {
            id: leftArrow
            objectName: "stepDown"
            anchors.verticalCenter: parent.verticalCenter
            normalSource: "images/Arrow_Left.png"
            hoverSource: "images/Arrow_Left_hover.png"
            onPressedChanged: root.holdArrow(pressed, -1)
        }

        Slider {
            id: slider
            objectName: "slider"
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 48 - leftArrow.width - rightArrow.width - 2 * controls.spacing
            minimumValue: root.from
            maximumValue: root.to
            stepSize: 1
            updateValueWhileDragging: false
            activeFocusOnPress: true
            onValueChanged: if (!root.syncing) root.commit(Math.round(value))

            style: SliderStyle {
                groove: Rectangle {
                    implicitHeight: 6
                    radius: 3
                    color: "#26324a"
                    Rectangle {
                        width: styleData.handlePosition
                        height: parent.height
                        radius: 3
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: KConstants.purple }
                            GradientStop { position: 1.0; color: KConstants.accent }
                        }
                    }
                }
                handle: Image {
                    source: control.hovered || control.pressed ? "images/Slider_Handle_hover.png" : "images/Slider_Handle.png"
                }
            }
        }

        KClickableImage {
            id: rightArrow
            objectName: "stepUp"
            anchors.verticalCenter: parent.verticalCenter
            normalSource: "images/Arrow_Right.png"
            hoverSource: "images/Arrow_Right_hover.png"
            onPressedChanged: root.holdArrow(pressed, 1)
        }
    }

    Row {
        anchors.top: controls.bottom
        anchors.topMargin: 6
        anchors.left: controls.left
        anchors.leftMargin: leftArrow.width + controls.spacing
        width: slider.width
        Text {
            width: parent.width / 2
            text: root.from
            font.family: KConstants.bodyFont
            font.pixelSize: 12
            color: KConstants.textDim
        }
        Text {
            width: parent.width / 2
            horizontalAlignment: Text.AlignRight
            text: root.to
            font.family: KConstants.bodyFont
            font.pixelSize: 12
            color: KConstants.textDim
        }
    }

    // Held arrows: the first repeat after a pause, then quickly.
    Timer {
        id: repeat
        property int direction: 1
        repeat: true
        onTriggered: {
            interval = 70
            root.step(direction)
        }
    }
}
