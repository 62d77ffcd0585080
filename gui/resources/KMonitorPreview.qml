import QtQuick 2.15
import QtQuick.Window 2.15
import "."

// A window shown on one monitor's own screen while its name is hovered in the monitor chooser,
// so the user sees which screen is which.
Window {
    id: root

    property string modelName: ""
    property int position: 0

    width: 420
    height: 180
    flags: Qt.FramelessWindowHint | Qt.Window | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    color: "steelblue"
    title: modelName

    Column {
        anchors.centerIn: parent
        spacing: 0
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.modelName
            font.family: KConstants.titleFont
            font.pixelSize: 64
            font.bold: true
            color: "white"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "MONITOR " + (root.position + 1)
            font.family: KConstants.titleFont
            font.pixelSize: 22
            font.letterSpacing: 4
            color: "white"
        }
    }
}
