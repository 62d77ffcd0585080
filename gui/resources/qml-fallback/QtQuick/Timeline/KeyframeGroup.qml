import QtQuick 2.15

// All keyframes of one property of one object. While its timeline is enabled the property takes
// the value the keyframes give for the timeline's current frame; before the first keyframe it
// moves from the value the property had when the timeline took over.
QtObject {
    id: group

    property QtObject target: null
    property string property: ""
    default property list<Keyframe> keyframes

    // Set by the Timeline that holds this group.
    property QtObject __timeline: null
    property var __original
    property string __kind: "step"
    property bool __captured: false

    onKeyframesChanged: {
        for (var i = 0; i < keyframes.length; ++i)
            keyframes[i].__group = group
        __keyframeChanged()
    }
    onTargetChanged: __retarget()
    onPropertyChanged: __retarget()

    function __live() {
        return __timeline !== null && __timeline.__complete && __timeline.enabled
    }

    function __keyframeChanged() {
        if (__live())
            __apply(__timeline.currentFrame)
    }

    function __retarget() {
        if (__live()) {
            __capture()
            __apply(__timeline.currentFrame)
        }
    }

    // Resolves "a.b.c" to the object holding "c" (value types such as font write back through it).
    function __holder() {
        var parts = property.split(".")
        var obj = target
        for (var i = 0; i < parts.length - 1 && obj; ++i)
            obj = obj[parts[i]]
        return { obj: obj, name: parts[parts.length - 1] }
    }

    function __read() {
        var h = __holder()
        return h.obj ? h.obj[h.name] : undefined
    }

    function __write(v) {
        var h = __holder()
        if (!h.obj || v === undefined)
            return
        try {
            h.obj[h.name] = v
        } catch (e) {
            console.warn("Cannot set property", property, ":", e)
        }
    }

    function __kindOf(v) {
        if (typeof v === "number")
            return "number"
        if (v === null || v === undefined || typeof v !== "object")
            return "step"
        if (v.hsvHue !== undefined)
            return "color"
        if (v.scalar !== undefined)
            return "quaternion"
        if (v.w !== undefined && v.z !== undefined)
            return "vector4d"
        if (v.z !== undefined)
            return "vector3d"
        if (v.width !== undefined && v.x !== undefined)
            return "rect"
        if (v.width !== undefined)
            return "size"
        if (v.x !== undefined)
            return typeof v.dotProduct === "function" ? "vector2d" : "point"
        return "step"
    }

    // Converts a keyframe value (for example a colour name) to the property's kind.
    function __convert(v) {
        if (v === undefined || v === null)
            return v
        switch (__kind) {
        case "number": return Number(v)
        case "color": return Qt.tint(v, "transparent")
        default: return v
        }
    }

    function __lerp(a, b, t) {
        return a + (b - a) * t
    }

    function __interpolate(a, b, t) {
        switch (__kind) {
        case "number":
            return __lerp(a, b, t)
        case "color":
            return Qt.rgba(__lerp(a.r, b.r, t), __lerp(a.g, b.g, t), __lerp(a.b, b.b, t), __lerp(a.a, b.a, t))
        case "point":
            return Qt.point(__lerp(a.x, b.x, t), __lerp(a.y, b.y, t))
        case "size":
            return Qt.size(__lerp(a.width, b.width, t), __lerp(a.height, b.height, t))
        case "rect":
            return Qt.rect(__lerp(a.x, b.x, t), __lerp(a.y, b.y, t), __lerp(a.width, b.width, t),
                           __lerp(a.height, b.height, t))
        case "vector2d":
            return Qt.vector2d(__lerp(a.x, b.x, t), __lerp(a.y, b.y, t))
        case "vector3d":
            return Qt.vector3d(__lerp(a.x, b.x, t), __lerp(a.y, b.y, t), __lerp(a.z, b.z, t))
        case "vector4d":
            return Qt.vector4d(__lerp(a.x, b.x, t), __lerp(a.y, b.y, t), __lerp(a.z, b.z, t), __lerp(a.w, b.w, t))
        case "quaternion":
            return Qt.quaternion(__lerp(a.scalar, b.scalar, t), __lerp(a.x, b.x, t), __lerp(a.y, b.y, t),
                                 __lerp(a.z, b.z, t))
        default:
            // Values that cannot be blended (text, switches, sources) jump when the keyframe is reached.
            return t < 1 ? a : b
        }
    }

    function __fuzzyEqual(a, b) {
        return Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(a), Math.abs(b))
    }

    // The value of the property at `frame`.
    function valueAt(frame) {
        if (keyframes.length === 0)
            return undefined
        var sorted = []
        for (var i = 0; i < keyframes.length; ++i)
            sorted.push(keyframes[i])
        sorted.sort(function (a, b) { return a.frame - b.frame })
        // Before the first keyframe the property starts from its own value, just before the start.
        var prevFrame = (__timeline ? __timeline.startFrame : 0) - 0.0001
        var prevValue = __original
        for (i = 0; i < sorted.length; ++i) {
            var k = sorted[i]
            if (__fuzzyEqual(frame, k.frame) || frame < k.frame) {
                var span = k.frame - prevFrame
                var linear = span > 0 ? (frame - prevFrame) / span : 1
                var from = __convert(prevValue)
                var to = __convert(k.value)
                if (to === undefined || to === null)
                    return undefined
                if (from === undefined || from === null)
                    return to
                return __interpolate(from, to, k.progressAt(linear))
            }
            prevFrame = k.frame
            prevValue = k.value
        }
        return __convert(prevValue)
    }

    function __capture() {
        if (!target || property === "")
            return
        __original = __read()
        __kind = __kindOf(__original)
        __captured = true
    }

    function __apply(frame) {
        if (!target || property === "" || keyframes.length === 0)
            return
        if (!__captured)
            __capture()
        __write(valueAt(frame))
    }

    function __restore() {
        if (__captured && target && property !== "")
            __write(__original)
    }
}
