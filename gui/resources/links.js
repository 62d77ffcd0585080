.pragma library

// Every web address the pages open in the browser, and the banners shown until the maker's
// content service answers. Import with:  import "links.js" as KLinks
//
// The maker's own pages live under the reserved example domain until the real site exists.

var makerHome = "https://www.example.com/kalio/"
var qa52SeriesPage = "https://www.example.com/kalio/monitors/qa52-series"
var displayControllerPage = "https://www.example.com/kalio/software/display-controller"
var qa52TeaserVideo = "https://www.example.com/kalio/videos/qa52-series-teaser"
var supportPage = "https://www.example.com/kalio/support"

// Razer's public page of Chroma RGB, with the devices that take part in Chroma lighting.
var chromaCompatibleDevices = "https://www.razer.com/chroma"
// Thermaltake's download centre, where TT RGB PLUS is offered, and its home page with the
// product lists.
var thermaltakeDownload = "https://www.thermaltake.com/downloads"
var thermaltakeHome = "https://www.thermaltake.com/"

// Built-in banner content: picture, caption and link of the large banner and the two small ones.
var builtInBanners = {
    large: {
        image: "qrc:/Resources/images/banner_image1.png",
        title: "Faster frames, deeper colour: meet the Kalio QA52 series",
        link: qa52SeriesPage
    },
    upperSmall: {
        image: "qrc:/Resources/images/small_banner_image2.png",
        title: "Customize the way you game-Kalio Display Controller",
        link: displayControllerPage
    },
    lowerSmall: {
        image: "qrc:/Resources/images/small_banner_image1.png",
        title: "Kalio QA52 series Teaser Video",
        link: qa52TeaserVideo
    }
}
