import QtQuick 2.15

// One value of a keyframe group: the target property reaches `value` at `frame`, coming from the
// keyframe before it along `easing`.
QtObject {
    id: keyframe

    property real frame: 0
    property var value
    // The curve lives in an animation object so that documents write `easing.type`,
    // `easing.bezierCurve`, `easing.overshoot` and the rest exactly as on any animation, and so that
    // Qt's own easing code evaluates it (see progressAt).
    property alias easing: curve.easing

    // Set by the KeyframeGroup that holds this keyframe.
    property QtObject __group: null

    readonly property QtObject __probe: QtObject {
        id: probe
        property real eased: 0
    }
    readonly property NumberAnimation __curve: NumberAnimation {
        id: curve
        target: probe
        property: "eased"
        from: 0
        to: 1
        // The controller seeks in whole milliseconds: a long duration keeps the steps far finer
        // than any frame.
        duration: 1000000000
    }
    readonly property AnimationController __controller: AnimationController {
        id: controller
        animation: curve
    }

    // The eased progress for a linear progress in [0, 1] (values outside are clamped, as the
    // easing curve itself does).
    function progressAt(linear) {
        controller.progress = Math.max(0, Math.min(1, linear))
        return probe.eased
    }

    function __changed() {
        if (__group)
            __group.__keyframeChanged()
    }

    onFrameChanged: __changed()
    onValueChanged: __changed()
    onEasingChanged: {
        // The controller works on a copy of the animation made when it was (re)loaded.
        controller.reload()
        __changed()
    }
}
