import QtQuick 2.15

// Lighting effects of the QA520QC's own LED controller; `preview` names the GIF.
ListModel {
    ListElement { mode: "Rainbow"; preview: "Rainbow" }
    ListElement { mode: "Breathing"; preview: "Breathing" }
    ListElement { mode: "Stack"; preview: "Stack" }
    ListElement { mode: "Warp Speed"; preview: "Wrap-Speed" }
    ListElement { mode: "Music"; preview: "Music" }
    ListElement { mode: "Music Pulse"; preview: "Music-Pulse" }
}
