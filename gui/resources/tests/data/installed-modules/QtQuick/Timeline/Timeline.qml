import QtQml 2.15

// Stands in for an installed QtQuick.Timeline: only its marker tells it apart from ours.
QtObject {
    readonly property string origin: "installed"
}
