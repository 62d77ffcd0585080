import QtQuick 2.15

// Lighting effects of the monitors with the standard LED controller; `preview` names the GIF.
// KRGBPage adds "Jazz" and "Kalio Global" for the models that have them.
ListModel {
    ListElement { mode: "Rainbow"; preview: "Rainbow-cycle" }
    ListElement { mode: "Breathing"; preview: "Breathing" }
    ListElement { mode: "Waterfall"; preview: "Waterfall" }
    ListElement { mode: "Kalio"; preview: "Kalio" }
}
