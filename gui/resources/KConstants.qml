pragma Singleton
import QtQuick 2.15
import "."

// Colours, fonts and sizes every page shares, so the window keeps one look.
QtObject {
    readonly property string productName: "Kalio Display Controller"

    // The accents of the pictures: teal, yellow, red, magenta, purple, and steelblue for the
    // on-screen identification.
    readonly property color accent: "#4ffed2"
    readonly property color yellow: "#fff94D"
    readonly property color red: "#FF0000"
    readonly property color magenta: "#FE32FE"
    readonly property color purple: "#9317FF"
    readonly property color identify: "steelblue"

    readonly property color text: "white"
    readonly property color textDim: "#a7b1c2"
    readonly property color textDisabled: "#4d5566"
    readonly property color textOnAccent: "#07121a"
    readonly property color panel: "#b30d131f"
    readonly property color panelHover: "#cc16213a"
    readonly property color panelBorder: "#27344a"
    readonly property color mask: "#7f000000"

    property FontLoader muli: Muli {}
    property FontLoader rajdhani: Rajdhani {}
    // Body text in Muli, headings and labels in Rajdhani; the family names are what the loaders
    // report once the files are read, with the names as fall-back so text never waits for them.
    readonly property string bodyFont: muli.status === FontLoader.Ready ? muli.name : "Muli"
    readonly property string titleFont: rajdhani.status === FontLoader.Ready ? rajdhani.name : "Rajdhani"
}
