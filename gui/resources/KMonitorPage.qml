import QtQuick 2.15
import QtQuick.Controls 1.4
import "."

// The navigation on the left and the four content pages it switches between.
Item {
    id: root

    property var kdcManager
    property var loadingScreen
    property string currentPage: "DISPLAY"
    // The banner texts from the maker's service, once it has answered: { large, upperSmall,
    // lowerSmall }, each { image, title, link }.
    property var bannerContent: null

    readonly property var pageButtons: ({ "DISPLAY": displayButton, "RGB": rgbButton,
                                          "RGB ALLIANCE": allianceButton, "SYSTEM": systemButton })
    // Pages besides DISPLAY are made the first time they are shown, and kept from then on.
    readonly property var pageLoaders: ({ "RGB": rgbLoader, "RGB ALLIANCE": allianceLoader, "SYSTEM": systemLoader })
    readonly property var pageSources: ({ "RGB": "qrc:/Resources/KRGBPage.qml",
                                          "RGB ALLIANCE": "qrc:/Resources/KRGBAlliance.qml",
                                          "SYSTEM": "qrc:/Resources/KWebBackend.qml" })

    // `displayPart`, when given, is the part of the DISPLAY page to show ("Image Adjust").
    function showPage(name, displayPart) {
        if (pageButtons[name] === undefined)
            return
        pageButtons[name].checked = true
        currentPage = name
        var loader = pageLoaders[name]
        if (loader && loader.status === Loader.Null) {
            loader.setSource(pageSources[name], name === "SYSTEM" ? { content: root.bannerContent }
                                                                  : { kdcManager: root.kdcManager })
        }
        if (displayPart !== undefined)
            vcpPage.showPart(displayPart)
    }

    // The focus moved to another monitor: every page shows that one now.
    function monitorSelectionChanged() {
        vcpPage.resyncAllValues()
        if (rgbLoader.item)
            rgbLoader.item.monitorSelectionChanged()
    }

    Component.onCompleted: {
        kdcManager.requestBackendSystem()
        // The game models are lighting-only: their page is RGB.
        if (kdcManager.isGameMode)
            showPage("RGB")
    }

    Connections {
        target: root.kdcManager
        function onBackendSystemStatusChanged() {
            if (!root.kdcManager.backendSystemStatus)
                return
            root.bannerContent = ({
                large: { image: root.kdcManager.getBackendLargeImage(),
                         title: root.kdcManager.getBackendLargeTitle(),
                         link: root.kdcManager.getBackendLargeLink() },
                upperSmall: { image: root.kdcManager.getBackendUpsmallImage(),
                              title: root.kdcManager.getBackendUpsmallTitle(),
                              link: root.kdcManager.getBackendUpsmallLink() },
                lowerSmall: { image: root.kdcManager.getBackendDownsmallImage(),
                              title: root.kdcManager.getBackendDownsmallTitle(),
                              link: root.kdcManager.getBackendDownsmallLink() }
            })
        }
    }

    ExclusiveGroup { id: navigation }

    Column {
        id: navigationColumn
        x: 20
        y: 20
        spacing: 10

        KLeftSideButton {
            id: displayButton
            objectName: "navDisplay"
            text: "DISPLAY"
            checked: true
            exclusiveGroup: navigation
            onClicked: root.showPage("DISPLAY")
        }
        KLeftSideButton {
            id: rgbButton
            objectName: "navRgb"
            text: "RGB"
            exclusiveGroup: navigation
            onClicked: root.showPage("RGB")
        }
        KLeftSideButton {
            id: allianceButton
            objectName: "navAlliance"
            text: "RGB"
            subText: "ALLIANCE"
            exclusiveGroup: navigation
            onClicked: root.showPage("RGB ALLIANCE")
        }
        KLeftSideButton {
            id: systemButton
            objectName: "navSystem"
            text: "SYSTEM"
            exclusiveGroup: navigation
            onClicked: root.showPage("SYSTEM")
        }
    }

    // Which monitor the pages are about, and the program's version.
    Column {
        x: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: 192
        spacing: 2

        Text {
            // A new focus is announced by modelChanged, not focusIndexChanged.
            text: root.kdcManager.monitorList.length > 1
                  ? "MONITOR " + ((root.kdcManager.model, root.kdcManager.focusIndex) + 1) + " OF " + root.kdcManager.monitorList.length
                  : "MONITOR"
            font.family: KConstants.titleFont
            font.pixelSize: 13
            font.letterSpacing: 2
            color: KConstants.textDim
        }
        Text {
            objectName: "focusedModel"
            width: parent.width
            text: root.kdcManager.model !== "" ? root.kdcManager.model : "None found"
            elide: Text.ElideRight
            font.family: KConstants.titleFont
            font.pixelSize: 30
            font.bold: true
            font.letterSpacing: 1
            color: root.kdcManager.model !== "" ? KConstants.accent : KConstants.textDisabled
        }
        Item { width: 1; height: 8 }
        Text {
            text: "Software version " + root.kdcManager.version
            font.family: KConstants.bodyFont
            font.pixelSize: 12
            color: KConstants.textDim
        }
    }

    Item {
        id: content
        x: 240
        y: 16
        width: parent.width - x - 20
        height: parent.height - y - 20

        KVCPPage {
            id: vcpPage
            objectName: "vcpPage"
            anchors.fill: parent
            visible: root.currentPage === "DISPLAY"
            kdcManager: root.kdcManager
            loadingScreen: root.loadingScreen
        }
        Loader {
            id: rgbLoader
            objectName: "rgbPage"
            anchors.fill: parent
            visible: root.currentPage === "RGB"
        }
        Loader {
            id: allianceLoader
            objectName: "alliancePage"
            anchors.fill: parent
            visible: root.currentPage === "RGB ALLIANCE"
        }
        Loader {
            id: systemLoader
            objectName: "webBackend"
            anchors.fill: parent
            visible: root.currentPage === "SYSTEM"
        }
        Binding {
            target: systemLoader.item
            when: systemLoader.item !== null
            property: "content"
            value: root.bannerContent
        }
    }
}
