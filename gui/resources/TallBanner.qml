import QtQuick 2.15

// The large banner on the left of the banner area.
BannerContent {
    implicitWidth: 460
    implicitHeight: 600
    captionSize: 22
}
