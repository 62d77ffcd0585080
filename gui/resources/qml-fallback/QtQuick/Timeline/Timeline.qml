import QtQuick 2.15

// Drives the properties of its keyframe groups from `currentFrame` while `enabled`. Disabling it
// gives every property back the value it had when the timeline took over.
QtObject {
    id: timeline

    property real startFrame: 0
    property real endFrame: 0
    property real currentFrame: 0
    property bool enabled: false
    default property list<KeyframeGroup> keyframeGroups
    property list<TimelineAnimation> animations

    property bool __complete: false

    onKeyframeGroupsChanged: {
        for (var i = 0; i < keyframeGroups.length; ++i)
            keyframeGroups[i].__timeline = timeline
        __reevaluate()
    }
    onAnimationsChanged: {
        for (var i = 0; i < animations.length; ++i)
            animations[i].__timeline = timeline
    }
    onCurrentFrameChanged: __reevaluate()
    onEnabledChanged: {
        if (!__complete)
            return
        if (enabled)
            __init()
        else
            __reset()
    }
    Component.onCompleted: {
        __complete = true
        if (enabled)
            __init()
    }

    function __init() {
        for (var i = 0; i < keyframeGroups.length; ++i) {
            keyframeGroups[i].__capture()
            keyframeGroups[i].__apply(currentFrame)
        }
    }

    function __reset() {
        for (var i = 0; i < keyframeGroups.length; ++i)
            keyframeGroups[i].__restore()
    }

    function __reevaluate() {
        if (!__complete || !enabled)
            return
        for (var i = 0; i < keyframeGroups.length; ++i)
            keyframeGroups[i].__apply(currentFrame)
    }

    // Only one animation of a timeline runs at a time.
    function __animationStarted(animation) {
        for (var i = 0; i < animations.length; ++i) {
            if (animations[i] !== animation && animations[i].running)
                animations[i].stop()
        }
    }
}
