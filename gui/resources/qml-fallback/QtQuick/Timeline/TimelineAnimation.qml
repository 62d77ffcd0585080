import QtQuick 2.15

// Plays its timeline by animating `currentFrame` from `from` to `to` over `duration`; with
// `pingPong` every loop runs there and back. It is an ordinary animation otherwise: running,
// paused, loops, alwaysRunToEnd, start(), stop(), started, stopped and finished all work as usual.
SequentialAnimation {
    id: animation

    property real from: __timeline ? __timeline.startFrame : 0
    property real to: __timeline ? __timeline.endFrame : 0
    property int duration: 250
    property alias easing: forth.easing
    property bool pingPong: false

    // Set by the Timeline whose `animations` list holds this animation.
    property QtObject __timeline: null

    onStarted: {
        if (__timeline)
            __timeline.__animationStarted(animation)
    }

    NumberAnimation {
        id: forth
        target: animation.__timeline
        property: "currentFrame"
        from: animation.from
        to: animation.to
        duration: animation.duration
    }
    // Without pingPong this takes no time and leaves the frame where the first half put it.
    NumberAnimation {
        target: animation.__timeline
        property: "currentFrame"
        from: animation.to
        to: animation.pingPong ? animation.from : animation.to
        duration: animation.pingPong ? animation.duration : 0
        easing: forth.easing
    }
}
