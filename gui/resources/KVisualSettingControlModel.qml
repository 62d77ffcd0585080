import QtQuick 2.15

// The levels of a graded visual setting, in the order of their values (the first is 0).
// `modelcolor` is the label's colour: the page marks the level in force.
ListModel {
    ListElement { mode: "Off"; enable: true; modelcolor: "white" }
    ListElement { mode: "Light"; enable: true; modelcolor: "white" }
    ListElement { mode: "Normal"; enable: true; modelcolor: "white" }
    ListElement { mode: "Extreme"; enable: true; modelcolor: "white" }
    ListElement { mode: "Ultra"; enable: true; modelcolor: "white" }
}
