import QtQuick 2.15

// The three parts of the DISPLAY page.
ListModel {
    ListElement { itemName: "Mode"; enabled: true }
    ListElement { itemName: "Visual Setting"; enabled: true }
    ListElement { itemName: "Image Adjust"; enabled: true }
}
