import QtQuick 2.14
import QtQuick.Window 2.14
import KDCManager 1.0

// A plain window over the monitors and a few of their settings.
Window {
    id: window
    visible: true
    width: 640
    height: 420
    color: "#16181d"
    title: "Kalio Display Controller"

    KDCManager {
        id: kdcManager
    }

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Text {
            text: "Kalio Display Controller " + kdcManager.version
            color: "#4ffed2"
            font.pixelSize: 22
        }

        Text {
            visible: kdcManager.monitorList.length === 0
            text: "There is no supported monitor, close it after click confirm."
            color: "#fff94d"
        }

        Repeater {
            model: kdcManager.monitorList
            delegate: Text {
                text: index + ": " + modelData + (index === kdcManager.focusIndex ? "  (focused)" : "")
                color: "white"
                font.pixelSize: 16
            }
        }

        Repeater {
            model: ["Brightness", "Contrast", "Color Temperature", "Gamma", "Mode"]
            delegate: Text {
                text: modelData + ": " + kdcManager.getVcpvalueByName(modelData)
                color: "#c8c8c8"
                font.pixelSize: 14
            }
        }
    }
}
