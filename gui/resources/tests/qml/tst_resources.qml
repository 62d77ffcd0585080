import QtQuick 2.15
import QtTest 1.15
import "qrc:/Resources/links.js" as KLinks
import "qrc:/Resources/TermsOfUse.js" as KTerms

// The pictures, previews, fonts and texts the pages load, at the addresses the pages use.
TestCase {
    id: testCase
    name: "Resources"

    readonly property string images: "qrc:/Resources/images/"

    Component { id: picture; Image { asynchronous: false } }
    Component { id: animation; AnimatedImage { asynchronous: false; playing: false } }
    Component { id: fontLoader; FontLoader {} }
    Component { id: richText; Text { width: 600; wrapMode: Text.Wrap; textFormat: Text.RichText; font.pixelSize: 14 } }

    function load(url) {
        var img = createTemporaryObject(picture, testCase, { source: url })
        compare(img.status, Image.Ready, url)
        return img
    }

    function test_picture_data() {
        var names = ["Background.png", "Icon.png", "Logo.png", "Title.png",
                     "banner_image1.png", "small_banner_image1.png", "small_banner_image2.png",
                     "BG_01.png", "Banner_Razer.png", "Banner_TT.png", "QA520.png", "QA520QC.png",
                     "ColorRing.png", "ColorRing_Cursor.png", "Popup_BG.png", "Icon_Update.png",
                     "Icon_Warning.png", "Radio_On.png", "Radio_Off.png", "Check_On.png",
                     "Check_Off.png", "Button_disabled.png", "Button_pressed.png"]
        return names.map(function (n) { return { tag: n, name: n } })
    }

    function test_picture(data) {
        var img = load(images + data.name)
        verify(img.sourceSize.width > 0 && img.sourceSize.height > 0)
    }

    // Buttons swap their picture on hover; both pictures must be the same size or the button jumps.
    function test_hoverPictureMatchesNormal_data() {
        var names = ["Icon_Home", "Icon_Setting", "Icon_Monitor", "Icon_Minimize", "Icon_Close",
                     "Arrow_Left", "Arrow_Right", "Combo_Arrow", "Slider_Handle", "LeftButton",
                     "Button"]
        return names.map(function (n) { return { tag: n, name: n } })
    }

    function test_hoverPictureMatchesNormal(data) {
        var normal = load(images + data.name + ".png")
        var others = data.name === "LeftButton" ? ["_hover", "_checked"]
                   : data.name === "Button" ? ["_hover", "_pressed", "_disabled"] : ["_hover"]
        for (var i = 0; i < others.length; ++i) {
            var other = load(images + data.name + others[i] + ".png")
            compare(other.sourceSize, normal.sourceSize, data.name + others[i])
        }
    }

    // The previews are found by the names the lighting page builds from its mode lists.
    function test_preview_data() {
        var rows = []
        var qc = ["Rainbow", "Breathing", "Stack", "Wrap-Speed", "Music", "Music-Pulse"]
        var others = ["Rainbow-cycle", "Breathing", "Waterfall", "Kalio", "Jazz", "Kalio-Global"]
        qc.forEach(function (p) {
            rows.push({ tag: "QA520QC " + p, url: "qrc:/Resources/images/QA520QC_gif/QA520QC_" + p + ".gif" })
        })
        others.forEach(function (p) {
            rows.push({ tag: "QA 520 " + p, url: "qrc:/Resources/images/QA 520_gif/Mode_" + p + "_370x405.gif" })
        })
        return rows
    }

    function test_preview(data) {
        var gif = createTemporaryObject(animation, testCase, { source: data.url })
        compare(gif.status, AnimatedImage.Ready, data.url)
        verify(gif.frameCount > 10, "an animation, not a still: " + gif.frameCount + " frames")
        compare(gif.sourceSize, Qt.size(370, 405))
    }

    function test_loadingAnimation() {
        var gif = createTemporaryObject(animation, testCase, { source: images + "Loading.gif" })
        compare(gif.status, AnimatedImage.Ready)
        verify(gif.frameCount > 1)
    }

    function test_font_data() {
        return [
            { tag: "Muli", url: "qrc:/Resources/Muli-Regular.ttf", family: "Muli" },
            { tag: "Rajdhani", url: "qrc:/Resources/Rajdhani-Regular.ttf", family: "Rajdhani" },
        ]
    }

    function test_font(data) {
        var loader = createTemporaryObject(fontLoader, testCase, { source: data.url })
        tryCompare(loader, "status", FontLoader.Ready)
        compare(loader.name, data.family)
    }

    function test_termsOfUseRenderAsRichText() {
        var html = KTerms.html
        verify(/^<html>/.test(html) && /<\/html>$/.test(html), "a whole document")
        var view = createTemporaryObject(richText, testCase, { text: html })
        verify(view.contentHeight > 40 * view.font.pixelSize,
               "laid out as a long document, not as markup: " + view.contentHeight)
    }

    function test_links() {
        var links = [KLinks.makerHome, KLinks.qa52SeriesPage, KLinks.displayControllerPage,
                     KLinks.qa52TeaserVideo, KLinks.supportPage, KLinks.chromaCompatibleDevices,
                     KLinks.thermaltakeDownload, KLinks.thermaltakeHome]
        links.forEach(function (link) {
            verify(/^https:\/\/[a-z0-9.-]+\.[a-z]+\//.test(link), "not a web address: " + link)
        })
        // the maker's own pages stay on the reserved example domain
        verify(KLinks.makerHome.indexOf("https://www.example.com/") === 0)
        verify(KLinks.qa52TeaserVideo.indexOf("https://www.example.com/") === 0)
    }

    function test_builtInBanners() {
        var banners = KLinks.builtInBanners
        compare(banners.upperSmall.title, "Customize the way you game-Kalio Display Controller")
        compare(banners.lowerSmall.title, "Kalio QA52 series Teaser Video")
        verify(banners.large.title.length > 0)
        ;[banners.large, banners.upperSmall, banners.lowerSmall].forEach(function (b) {
            load(b.image)
            verify(b.link.indexOf("https://") === 0)
        })
    }
}
