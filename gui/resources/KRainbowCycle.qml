import QtQuick 2.15

// A strip of rainbow that flows while the lighting is on, and rests grey while it is off.
Rectangle {
    id: root

    property bool active: true
    property real phase: 0

    implicitHeight: 4
    radius: height / 2
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: root.hue(0) }
        GradientStop { position: 0.17; color: root.hue(1) }
        GradientStop { position: 0.33; color: root.hue(2) }
        GradientStop { position: 0.5; color: root.hue(3) }
        GradientStop { position: 0.67; color: root.hue(4) }
        GradientStop { position: 0.83; color: root.hue(5) }
        GradientStop { position: 1.0; color: root.hue(6) }
    }

    function hue(i) {
        if (!active)
            return "#2a3346"
        return Qt.hsva(((i / 6) + 1 - phase) % 1, 0.8, 1, 1)
    }

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 4000
        loops: Animation.Infinite
        running: root.active && root.visible
    }
}
