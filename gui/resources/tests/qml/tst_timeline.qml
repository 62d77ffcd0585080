import QtQuick 2.15
import QtTest 1.15
import QtQuick.Timeline 1.0

TestCase {
    id: testCase
    name: "Timeline"

    Component {
        id: linearScene
        Item {
            property alias timeline: timeline
            property alias box: box
            Rectangle { id: box; x: 10; width: 20; color: "#000000" }
            Timeline {
                id: timeline
                startFrame: 0
                endFrame: 1000
                enabled: true
                KeyframeGroup {
                    target: box
                    property: "x"
                    Keyframe { frame: 600; value: 300 }    // out of order on purpose
                    Keyframe { frame: 200; value: 100 }
                }
                KeyframeGroup {
                    target: box
                    property: "color"
                    Keyframe { frame: 200; value: "#000000" }
                    Keyframe { frame: 600; value: "#ff0080" }
                }
            }
        }
    }

    Component {
        id: easedScene
        Item {
            property alias timeline: timeline
            property alias box: box
            property alias last: last
            Rectangle { id: box; x: 0 }
            Timeline {
                id: timeline
                endFrame: 100
                enabled: true
                KeyframeGroup {
                    target: box
                    property: "x"
                    Keyframe { frame: 0; value: 0 }
                    Keyframe { id: last; frame: 100; value: 100; easing.type: Easing.InQuad }
                }
            }
        }
    }

    Component {
        id: mixedScene
        Item {
            property alias timeline: timeline
            property alias label: label
            Text { id: label; text: "idle"; font.pixelSize: 10; visible: true }
            Timeline {
                id: timeline
                endFrame: 100
                enabled: true
                KeyframeGroup {
                    target: label
                    property: "font.pixelSize"
                    Keyframe { frame: 100; value: 30 }
                }
                KeyframeGroup {
                    target: label
                    property: "text"
                    Keyframe { frame: 50; value: "half" }
                    Keyframe { frame: 100; value: "done" }
                }
            }
        }
    }

    Component {
        id: disabledScene
        Item {
            property alias timeline: timeline
            property alias box: box
            property alias key: key
            Rectangle { id: box; x: 7; opacity: 0.5 }
            Timeline {
                id: timeline
                endFrame: 100
                enabled: false
                KeyframeGroup {
                    target: box
                    property: "x"
                    Keyframe { id: key; frame: 100; value: 500 }
                }
                KeyframeGroup {
                    target: box
                    property: "opacity"
                    Keyframe { frame: 0; value: 1 }
                }
            }
        }
    }

    Component {
        id: animatedScene
        Item {
            property alias timeline: timeline
            property alias box: box
            property alias forward: forward
            property alias bounce: bounce
            Rectangle { id: box; x: 0 }
            Timeline {
                id: timeline
                startFrame: 0
                endFrame: 100
                enabled: true
                animations: [
                    TimelineAnimation { id: forward; duration: 60; running: true },
                    TimelineAnimation { id: bounce; from: 0; to: 80; duration: 40; pingPong: true; loops: 2 }
                ]
                KeyframeGroup {
                    target: box
                    property: "x"
                    Keyframe { frame: 0; value: 0 }
                    Keyframe { frame: 100; value: 1000 }
                }
            }
        }
    }

    function test_linear_data() {
        // Before the first keyframe the value runs from the property's own value (x = 10) at the
        // start frame; after the last one it stays there.
        return [
            { tag: "start", frame: 0, x: 10 },
            { tag: "before first keyframe", frame: 100, x: 55 },
            { tag: "on first keyframe", frame: 200, x: 100 },
            { tag: "between keyframes", frame: 300, x: 150 },
            { tag: "on last keyframe", frame: 600, x: 300 },
            { tag: "past last keyframe", frame: 900, x: 300 },
            { tag: "before start frame", frame: -50, x: 10 },
        ]
    }

    function test_linear(data) {
        var scene = createTemporaryObject(linearScene, testCase)
        scene.timeline.currentFrame = data.frame
        fuzzyCompare(scene.box.x, data.x, 0.01)
    }

    function test_colourBlendsChannelByChannel() {
        var scene = createTemporaryObject(linearScene, testCase)
        scene.timeline.currentFrame = 400
        fuzzyCompare(scene.box.color.r, 0.5, 0.01)
        fuzzyCompare(scene.box.color.g, 0, 0.01)
        fuzzyCompare(scene.box.color.b, 0.25, 0.01)
    }

    function test_easing_data() {
        return [
            { tag: "InQuad", type: Easing.InQuad, frame: 50, x: 25 },
            { tag: "OutQuad", type: Easing.OutQuad, frame: 50, x: 75 },
            { tag: "InOutQuad", type: Easing.InOutQuad, frame: 25, x: 12.5 },
            { tag: "OutCubic", type: Easing.OutCubic, frame: 50, x: 87.5 },
            { tag: "Linear", type: Easing.Linear, frame: 30, x: 30 },
        ]
    }

    function test_easing(data) {
        var scene = createTemporaryObject(easedScene, testCase)
        scene.last.easing.type = data.type
        scene.timeline.currentFrame = data.frame
        fuzzyCompare(scene.box.x, data.x, 0.01)
    }

    function test_changedKeyframeTakesEffectAtOnce() {
        var scene = createTemporaryObject(easedScene, testCase)
        scene.timeline.currentFrame = 50
        fuzzyCompare(scene.box.x, 25, 0.01)
        // a new curve, a new value and a moved keyframe all apply to the current frame
        scene.last.easing.type = Easing.OutQuad
        fuzzyCompare(scene.box.x, 75, 0.01)
        scene.last.value = 200
        fuzzyCompare(scene.box.x, 150, 0.01)
        scene.last.frame = 50
        fuzzyCompare(scene.box.x, 200, 0.01)
    }

    function test_bezierCurve() {
        var scene = createTemporaryObject(easedScene, testCase)
        // a symmetric S-curve passes through its middle
        scene.last.easing.bezierCurve = [0.42, 0, 0.58, 1, 1, 1]
        scene.timeline.currentFrame = 50
        fuzzyCompare(scene.box.x, 50, 0.5)
        scene.timeline.currentFrame = 20
        verify(scene.box.x < 20, "the curve starts slowly: x = " + scene.box.x)
    }

    function test_groupedPropertyAndSteppedText() {
        var scene = createTemporaryObject(mixedScene, testCase)
        scene.timeline.currentFrame = 50
        compare(scene.label.font.pixelSize, 20)
        compare(scene.label.text, "half")
        scene.timeline.currentFrame = 75
        compare(scene.label.text, "half")
        scene.timeline.currentFrame = 100
        compare(scene.label.font.pixelSize, 30)
        compare(scene.label.text, "done")
        scene.timeline.currentFrame = 10
        compare(scene.label.text, "idle")
    }

    function test_disabledTimelineLeavesPropertiesAlone() {
        var scene = createTemporaryObject(disabledScene, testCase)
        scene.timeline.currentFrame = 50
        scene.key.value = 900
        compare(scene.box.x, 7)
        compare(scene.box.opacity, 0.5)

        scene.timeline.enabled = true
        fuzzyCompare(scene.box.x, 7 + (900 - 7) * (50.0001 / 100.0001), 1e-6)
        compare(scene.box.opacity, 1)

        // switching off gives the properties their own values back, and frames no longer move them
        scene.timeline.enabled = false
        compare(scene.box.x, 7)
        compare(scene.box.opacity, 0.5)
        scene.timeline.currentFrame = 100
        compare(scene.box.x, 7)
    }

    function test_animationPlaysTheTimeline() {
        var scene = createTemporaryObject(animatedScene, testCase)
        var finished = createTemporaryQmlObject("import QtTest 1.15; SignalSpy { signalName: \"finished\" }", testCase)
        finished.target = scene.forward
        verify(scene.forward.running, "declared running, it starts with the scene")
        finished.wait(2000)
        compare(scene.timeline.currentFrame, 100)   // from/to default to the timeline's frames
        compare(scene.box.x, 1000)
        verify(!scene.forward.running)
    }

    function test_pingPongReturnsAndStopsTheOtherAnimation() {
        var scene = createTemporaryObject(animatedScene, testCase)
        var finished = createTemporaryQmlObject("import QtTest 1.15; SignalSpy { signalName: \"finished\" }", testCase)
        finished.target = scene.bounce
        var seen = 0
        scene.timeline.currentFrameChanged.connect(function () {
            seen = Math.max(seen, scene.timeline.currentFrame)
        })
        verify(scene.forward.running)
        scene.bounce.start()
        verify(!scene.forward.running, "starting one animation stops the other")
        finished.wait(2000)
        compare(finished.count, 1)
        compare(seen, 80)
        compare(scene.timeline.currentFrame, 0)
        compare(scene.box.x, 0)
    }
}
