import QtQuick 2.15
import "."

// The monitor the lighting goes to, and the colour choice: a colour ring and five swatches.
Item {
    id: root

    property var kdcManager
    property color currentColor: "#4ffed2"
    property bool solidActive: false

    signal colorPicked(string r, string g, string b)

    readonly property var swatches: ["#4ffed2", "#fff94D", "#FF0000", "#FE32FE", "#9317FF"]

    // `value` is a colour or a colour name.
    function pick(value) {
        currentColor = value
        var c = currentColor
        colorPicked(String(Math.round(c.r * 255)), String(Math.round(c.g * 255)), String(Math.round(c.b * 255)))
    }

    Rectangle {
        anchors.fill: parent
        color: "#660a0f1a"
        border.color: KConstants.panelBorder
        radius: 3
    }

    Image {
        id: devicePicture
        x: 14
        y: 10
        width: 130
        height: 90
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        source: root.kdcManager.isQA520QC ? "/Resources/images/QA520QC.png" : "/Resources/images/QA520.png"
    }

    Column {
        anchors.left: devicePicture.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: devicePicture.verticalCenter
        spacing: 2
        Text {
            text: "Your detected device:"
            font.family: KConstants.bodyFont
            font.pixelSize: 13
            color: KConstants.textDim
        }
        Text {
            objectName: "detectedModel"
            width: parent.width
            elide: Text.ElideRight
            text: root.kdcManager.model
            font.family: KConstants.titleFont
            font.pixelSize: 28
            font.bold: true
            color: KConstants.accent
        }
    }

    Text {
        id: selectText
        anchors.top: devicePicture.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Select RGB color below"
        font.family: KConstants.titleFont
        font.pixelSize: 18
        font.bold: true
        font.letterSpacing: 1
        color: KConstants.text
    }

    Item {
        id: ring
        objectName: "colorRing"
        anchors.top: selectText.bottom
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 150
        height: 150

        // Where the ring's colours lie, as fractions of the picture's half width.
        readonly property real innerFraction: 84 / 120
        readonly property real outerFraction: 118 / 120
        property real markerAngle: -1

        Rectangle {
            anchors.centerIn: parent
            width: parent.width * ring.innerFraction - 22
            height: width
            radius: width / 2
            color: root.solidActive ? root.currentColor : "#141b2a"
            border.color: "#2f3c55"
            border.width: 2
            Text {
                anchors.centerIn: parent
                visible: !root.solidActive
                text: "SOLID"
                font.family: KConstants.titleFont
                font.pixelSize: 14
                font.letterSpacing: 2
                color: KConstants.textDim
            }
        }

        Image {
            anchors.fill: parent
            source: "images/ColorRing.png"
            smooth: true
            mipmap: true
        }

        Image {
            visible: ring.markerAngle >= 0 && root.solidActive
            source: "images/ColorRing_Cursor.png"
            readonly property real radius: ring.width / 2 * (ring.innerFraction + ring.outerFraction) / 2
            x: ring.width / 2 + radius * Math.sin(ring.markerAngle) - width / 2
            y: ring.height / 2 - radius * Math.cos(ring.markerAngle) - height / 2
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.CrossCursor
            onClicked: {
                var dx = mouse.x - width / 2
                var dy = mouse.y - height / 2
                var r = Math.sqrt(dx * dx + dy * dy) / (width / 2)
                if (r < ring.innerFraction - 0.04 || r > ring.outerFraction + 0.04)
                    return
                var angle = Math.atan2(dx, -dy)
                ring.markerAngle = angle < 0 ? angle + 2 * Math.PI : angle
                root.pick(Qt.hsva((angle / (2 * Math.PI) + 1) % 1, 1, 1, 1))
            }
        }
    }

    Row {
        id: swatchRow
        anchors.top: ring.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 14

        Repeater {
            model: root.swatches
            delegate: Rectangle {
                objectName: "swatch " + modelData
                width: 30
                height: 30
                radius: 15
                color: modelData
                border.width: swatchArea.containsMouse || (root.solidActive && Qt.colorEqual(root.currentColor, modelData)) ? 3 : 1
                border.color: swatchArea.containsMouse || (root.solidActive && Qt.colorEqual(root.currentColor, modelData))
                              ? "white" : "#55000000"
                MouseArea {
                    id: swatchArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        ring.markerAngle = -1
                        root.pick(modelData)
                    }
                }
            }
        }
    }

    Text {
        objectName: "osdNotice"
        anchors.top: swatchRow.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        wrapMode: Text.Wrap
        text: "※ To control the lighting, connect the monitor's USB upstream port to this computer and "
              + "turn the \"KALIO RGB\" item ON in the monitor's OSD menu."
        font.family: KConstants.bodyFont
        font.pixelSize: 12
        lineHeight: 1.15
        color: KConstants.yellow
    }
}
