import QtQuick 2.15
import "."

// Shown while a monitor setting is written. Input is blocked (by main.qml's mask) from the moment
// a write begins; the spinner itself appears only when the write takes longer than a blink, so a
// slider step does not flash it.
Item {
    id: root

    property int depth: 0
    readonly property bool running: depth > 0
    property bool shown: false
    property var pending: []

    visible: shown

    function begin(immediate) {
        depth += 1
        if (immediate)
            shown = true
        else if (!shown)
            showTimer.restart()
    }

    function end() {
        depth = Math.max(0, depth - 1)
        if (depth === 0) {
            showTimer.stop()
            shown = false
        }
    }

    // For writes that wait on a worker task (the window keeps drawing meanwhile).
    function run(work, immediate) {
        begin(immediate)
        try {
            work()
        } finally {
            end()
        }
    }

    // For writes that hold the GUI thread until they are done: the screen is drawn first, then
    // the write runs.
    function runLater(work) {
        begin(true)
        pending.push(work)
        deferTimer.restart()
    }

    Timer {
        id: showTimer
        interval: 180
        onTriggered: if (root.running) root.shown = true
    }

    Timer {
        id: deferTimer
        interval: 60
        onTriggered: {
            while (root.pending.length > 0) {
                var work = root.pending.shift()
                try {
                    work()
                } finally {
                    root.end()
                }
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 320
        height: 180
        radius: 6
        color: "#f00b111c"
        border.color: KConstants.panelBorder
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        AnimatedImage {
            anchors.horizontalCenter: parent.horizontalCenter
            source: root.shown ? "images/Loading.gif" : ""
            playing: root.shown
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Applying to your monitor..."
            font.family: KConstants.titleFont
            font.pixelSize: 20
            font.letterSpacing: 1.5
            color: KConstants.text
        }
    }
}
