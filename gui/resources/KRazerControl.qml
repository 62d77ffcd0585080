import QtQuick 2.15
import "."
import "links.js" as KLinks

// Lets the focused monitor's lighting follow the colours Razer Chroma broadcasts.
Item {
    id: root

    property var kdcManager
    // Each monitor's lighting follows Chroma or not on its own; by monitor position.
    property var followingByMonitor: ({})
    // A new focus is announced by modelChanged, not focusIndexChanged.
    readonly property bool following: followingByMonitor[(kdcManager.model, kdcManager.focusIndex)] === true

    function setFollowing(on) {
        var state = Object.assign({}, followingByMonitor)
        state[kdcManager.focusIndex] = on
        followingByMonitor = state
        kdcManager.razorControl(on)
    }

    Column {
        id: headingColumn
        spacing: -6
        Text {
            text: "RAZOR CHROMA"
            font.family: KConstants.titleFont
            font.pixelSize: 34
            font.bold: true
            font.letterSpacing: 3
            color: KConstants.text
        }
        Text {
            text: "CONTROL"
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
        text: "Turn it on and the monitor's LEDs take the colours of your Razer Chroma lighting effects. "
              + "A Razer Chroma supported device and Razer Synapse 3 are required.<br><br>"
              + "<a href=\"" + KLinks.chromaCompatibleDevices + "\">See the list of Razer Chroma compatible devices</a>"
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

    Row {
        id: switches
        anchors.top: explanation.bottom
        anchors.topMargin: 18
        spacing: 12

        GeneralButton {
            objectName: "razerOn"
            width: 110
            text: "On"
            highlighted: root.following
            onClicked: root.setFollowing(true)
        }
        GeneralButton {
            objectName: "razerOff"
            width: 110
            text: "Off"
            highlighted: !root.following
            onClicked: root.setFollowing(false)
        }
    }

    Image {
        anchors.top: switches.bottom
        anchors.topMargin: 20
        source: "images/Banner_Razer.png"
    }
}
