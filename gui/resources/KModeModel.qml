import QtQuick 2.15

// The picture modes, in the order of the monitor's "Mode" values (the first is 0).
ListModel {
    ListElement { mode: "Standard"; enable: true }
    ListElement { mode: "Custom1"; enable: true }
    ListElement { mode: "Custom2"; enable: true }
    ListElement { mode: "FPS"; enable: true }
    ListElement { mode: "MOBA"; enable: true }
    ListElement { mode: "Battle Royale"; enable: true }
    ListElement { mode: "Realistic"; enable: true }
    ListElement { mode: "Vibrant"; enable: true }
    ListElement { mode: "Console Speed"; enable: true }
    ListElement { mode: "Console Color"; enable: true }
}
