import QtQuick 2.15

// A picture that acts as a button: the hover picture while the mouse is over it.
Image {
    id: root

    property url normalSource
    property url hoverSource
    property string toolTip: ""
    readonly property alias hovered: area.containsMouse
    readonly property alias pressed: area.pressed

    signal clicked()

    source: area.containsMouse && hoverSource.toString() !== "" ? hoverSource : normalSource
    opacity: enabled ? 1.0 : 0.35

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }
}
