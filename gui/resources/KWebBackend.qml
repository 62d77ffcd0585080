import QtQuick 2.15
import "."
import "links.js" as KLinks

// The banner area: one tall banner and two small ones. They show our own content until the
// maker's content service has answered.
Item {
    id: root

    // The service's texts for the three banners, { large, upperSmall, lowerSmall }, each
    // { image, title, link }; null until it has answered.
    property var content: null

    readonly property var large: content ? content.large : KLinks.builtInBanners.large
    readonly property var upperSmall: content ? content.upperSmall : KLinks.builtInBanners.upperSmall
    readonly property var lowerSmall: content ? content.lowerSmall : KLinks.builtInBanners.lowerSmall

    readonly property int gap: 16
    readonly property int bannerHeight: Math.min(height, 600)

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.gap

        TallBanner {
            objectName: "largeBanner"
            width: (root.width - root.gap) / 2
            height: root.bannerHeight
            image: root.large.image
            title: root.large.title
            link: root.large.link
            fallbackImage: KLinks.builtInBanners.large.image
        }

        Column {
            spacing: root.gap
            SmallBanner {
                objectName: "upperSmallBanner"
                width: (root.width - root.gap) / 2
                height: (root.bannerHeight - root.gap) / 2
                image: root.upperSmall.image
                title: root.upperSmall.title
                link: root.upperSmall.link
                fallbackImage: KLinks.builtInBanners.upperSmall.image
            }
            SmallBanner {
                objectName: "lowerSmallBanner"
                width: (root.width - root.gap) / 2
                height: (root.bannerHeight - root.gap) / 2
                image: root.lowerSmall.image
                title: root.lowerSmall.title
                link: root.lowerSmall.link
                fallbackImage: KLinks.builtInBanners.lowerSmall.image
            }
        }
    }
}
