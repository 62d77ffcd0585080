import QtQuick 2.15
import "."

// A selectable row or tile of the pages' lists: label, optional value on the right, an accent
// bar when selected, dimmed when disabled.
Rectangle {
    id: root

    property string text: ""
    property string valueText: ""
    property bool selected: false
    property color textColor: KConstants.text
    property int fontSize: 17
    readonly property alias hovered: area.containsMouse

    signal clicked()

    implicitWidth: 220
    implicitHeight: 44
    radius: 3
    color: selected ? Qt.rgba(0.31, 1.0, 0.82, 0.16)
                    : (area.containsMouse && enabled) ? KConstants.panelHover : KConstants.panel
    border.width: 1
    border.color: selected ? KConstants.accent : (area.containsMouse && enabled) ? "#3f5675" : KConstants.panelBorder

    Rectangle {
        width: 3
        height: parent.height - 14
        anchors.left: parent.left
        anchors.leftMargin: 1
        anchors.verticalCenter: parent.verticalCenter
        color: KConstants.accent
        visible: root.selected
    }

    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: value.visible ? value.left : parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        elide: Text.ElideRight
        font.family: KConstants.titleFont
        font.pixelSize: root.fontSize
        font.bold: true
        font.letterSpacing: 0.8
        color: !root.enabled ? KConstants.textDisabled : root.selected ? KConstants.accent : root.textColor
    }

    Text {
        id: value
        visible: text !== ""
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: root.valueText
        font.family: KConstants.bodyFont
        font.pixelSize: 14
        color: root.enabled ? KConstants.textDim : KConstants.textDisabled
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
