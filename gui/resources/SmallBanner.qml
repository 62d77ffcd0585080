import QtQuick 2.15

// One of the two small banners on the right of the banner area.
BannerContent {
    implicitWidth: 460
    implicitHeight: 290
    captionSize: 17
}
