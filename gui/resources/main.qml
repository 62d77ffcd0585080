import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import QtQuick.Window 2.15
import KDCManager 1.0
import "."

// The program's one window: frameless, drawn by its own background picture, moved by dragging
// anywhere and resized from its edges. It hosts the pages and everything that comes up over them.
ApplicationWindow {
    id: window
    objectName: "mainWindow"

    width: 1200
    height: 720
    minimumWidth: 1200
    minimumHeight: 720
    visible: true
    title: KConstants.productName
    flags: Qt.FramelessWindowHint | Qt.Window
    color: "#00000000"
    style: ApplicationWindowStyle {
        background: Item {}
    }

    readonly property bool overlayShown: terms.active || softwareNotice.active || firmwareNotice.active
                                         || warningPopup.active || monitorChooser.active || aboutPopup.active

    // The one manager of the program, handed to every page as `kdcManager`.
    KDCManager {
        id: kdc
    }

    // Where the window and the mouse were when a drag or an edge resize began, in screen pixels.
    property point pressScreen
    property rect pressGeometry

    function beginWindowGesture(area, mouse) {
        var p = area.mapToGlobal(mouse.x, mouse.y)
        pressScreen = Qt.point(p.x, p.y)
        pressGeometry = Qt.rect(window.x, window.y, window.width, window.height)
    }

    function gestureDelta(area, mouse) {
        var p = area.mapToGlobal(mouse.x, mouse.y)
        return Qt.point(p.x - pressScreen.x, p.y - pressScreen.y)
    }

    // For the screenshot tour of ./scripts/run: switch the page (and the DISPLAY page's part),
    // and put the notices away.
    function showPage(name, displayPart) {
        monitorPage.showPage(name, displayPart)
    }
    function closeNotices() {
        softwareNotice.active = false
        firmwareNotice.active = false
    }

    // Each notice comes up once, when its check has found something.
    property bool softwareOffered: false
    property bool firmwareOffered: false

    function openUpdateNotices() {
        if (kdc.hasSoftwareNewVersion && !softwareOffered) {
            softwareOffered = true
            softwareNotice.active = true
        }
        if (kdc.hasFirmwareNewVersion && !firmwareOffered) {
            firmwareOffered = true
            firmwareNotice.active = true
        }
    }

    Component.onCompleted: {
        if (kdc.monitorList.length === 0)
            warningPopup.active = true
        if (kdc.showTermOfUse) {
            console.log("show TermOfUse")
            terms.active = true
        } else {
            console.log("hide TermOfUse")
            terms.active = false
        }
        openUpdateNotices()
    }

    Connections {
        target: kdc
        function onHasSoftwareNewVersionChanged() { window.openUpdateNotices() }
        function onHasFirmwareNewVersionChanged() { window.openUpdateNotices() }
    }

    BorderImage {
        anchors.fill: parent
        source: "images/Background.png"
        border { left: 48; top: 64; right: 48; bottom: 48 }
    }

    // Dragging anywhere that is not a control moves the window.
    MouseArea {
        id: dragArea
        anchors.fill: parent
        onPressed: window.beginWindowGesture(dragArea, mouse)
        onPositionChanged: {
            var d = window.gestureDelta(dragArea, mouse)
            window.x = window.pressGeometry.x + d.x
            window.y = window.pressGeometry.y + d.y
        }
    }

    Item {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56

        Image {
            id: logo
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            source: "images/Logo.png"
            smooth: true
            mipmap: true
        }
        Image {
            anchors.left: logo.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            source: "images/Title.png"
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            KClickableImage {
                objectName: "homeButton"
                normalSource: "images/Icon_Home.png"
                hoverSource: "images/Icon_Home_hover.png"
                onClicked: monitorPage.showPage("DISPLAY")
            }
            KClickableImage {
                objectName: "settingButton"
                normalSource: "images/Icon_Setting.png"
                hoverSource: "images/Icon_Setting_hover.png"
                onClicked: aboutPopup.active = true
            }
            KClickableImage {
                objectName: "monitorButton"
                normalSource: "images/Icon_Monitor.png"
                hoverSource: "images/Icon_Monitor_hover.png"
                enabled: kdc.monitorList.length > 0
                onClicked: monitorChooser.active = true
            }
            Item { width: 8; height: 1 }
            KClickableImage {
                objectName: "minimizeButton"
                normalSource: "images/Icon_Minimize.png"
                hoverSource: "images/Icon_Minimize_hover.png"
                onClicked: window.visibility = Window.Minimized
            }
            KClickableImage {
                objectName: "closeButton"
                normalSource: "images/Icon_Close.png"
                hoverSource: "images/Icon_Close_hover.png"
                onClicked: kdc.quitProgram()
            }
        }
    }

    KMonitorPage {
        id: monitorPage
        objectName: "monitorPage"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        kdcManager: kdc
        loadingScreen: loading
    }

    // Covers the window while a dialog, a notice or a write is up, and takes every click.
    Rectangle {
        id: mask
        objectName: "mask"
        anchors.fill: parent
        radius: 8
        color: KConstants.mask
        visible: window.overlayShown || loading.running
        opacity: window.overlayShown || loading.shown ? 1 : 0

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel.accepted = true
            onClicked: monitorChooser.active = false
        }
    }

    KLoadingScreen {
        id: loading
        objectName: "loadingScreen"
        anchors.fill: parent
    }

    // Dialogs and notices are made when they come up and let go when they close.
    Loader {
        id: terms
        anchors.centerIn: parent
        active: false
        // The long text is laid out while the window already shows (masked), not before it.
        asynchronous: true
        sourceComponent: TermsOfUse {
            objectName: "termsOfUse"
            onAccepted: {
                kdc.agreeTermOfUse()
                terms.active = false
            }
            onNotAccepted: kdc.quitProgram()
        }
    }

    Loader {
        id: firmwareNotice
        anchors.centerIn: parent
        active: false
        sourceComponent: UpdateNotice {
            objectName: "Firmware Update Notice"
            kdcManager: kdc
            firmware: true
            onUpdateRequested: console.log("FW Click Update")
            onClosed: firmwareNotice.active = false
            Component.onCompleted: open()
        }
    }

    // Over the firmware notice: with both offered, the software comes first.
    Loader {
        id: softwareNotice
        anchors.centerIn: parent
        active: false
        sourceComponent: UpdateNotice {
            objectName: "Software Update Notice"
            kdcManager: kdc
            firmware: false
            onUpdateRequested: console.log("SW Click Update")
            onClosed: softwareNotice.active = false
            Component.onCompleted: open()
        }
    }

    Loader {
        id: monitorChooser
        anchors.centerIn: parent
        active: false
        sourceComponent: KMultiMonitorPage {
            objectName: "monitorChooser"
            kdcManager: kdc
            visible: true
            monitorIndex: (kdc.model, kdc.focusIndex)
            onMonitorIndexChanged: {
                console.log("KMultiMonitorPage, MonitorIndexChanged ", monitorIndex)
                kdc.focusIndex = monitorIndex
                monitorPage.monitorSelectionChanged()
            }
            onClosed: monitorChooser.active = false
        }
    }

    Loader {
        id: aboutPopup
        anchors.centerIn: parent
        active: false
        sourceComponent: KCustomedPopup {
            objectName: "aboutPopup"
            visible: true
            icon: "images/Logo.png"
            title: KConstants.productName
            message: "Version " + kdc.version
                     + (kdc.model !== "" ? "\nMonitor in focus: " + kdc.model : "")
                     + "\n\nChoose a monitor with the monitor button in the title bar."
            confirmText: "OK"
            onConfirmed: aboutPopup.active = false
        }
    }

    Loader {
        id: warningPopup
        anchors.centerIn: parent
        active: false
        sourceComponent: KCustomedPopup {
            objectName: "warningPopup"
            visible: true
            title: "Kalio Display Controller "
            message: "There is no supported monitor, " + "close it after click confirm."
            onConfirmed: {
                console.log("KDC is closing by warning popup")
                warningPopup.active = false
                window.close()
            }
        }
    }

    // Thin areas on the edges resize the window.
    component EdgeArea: MouseArea {
        id: edge
        property bool horizontal: true
        property int side: 0 // -1: left or top edge, 1: right or bottom edge
        cursorShape: horizontal ? Qt.SizeHorCursor : Qt.SizeVerCursor
        onPressed: window.beginWindowGesture(edge, mouse)
        onPositionChanged: {
            var d = window.gestureDelta(edge, mouse)
            var g = window.pressGeometry
            if (horizontal) {
                var w = Math.max(window.minimumWidth, g.width + side * d.x)
                if (side < 0)
                    window.x = g.x + g.width - w
                window.width = w
            } else {
                var h = Math.max(window.minimumHeight, g.height + side * d.y)
                if (side < 0)
                    window.y = g.y + g.height - h
                window.height = h
            }
        }
    }

    EdgeArea { horizontal: true; side: -1; width: 5; anchors { left: parent.left; top: parent.top; bottom: parent.bottom } }
    EdgeArea { horizontal: true; side: 1; width: 5; anchors { right: parent.right; top: parent.top; bottom: parent.bottom } }
    EdgeArea { horizontal: false; side: -1; height: 5; anchors { left: parent.left; right: parent.right; top: parent.top } }
    EdgeArea { horizontal: false; side: 1; height: 5; anchors { left: parent.left; right: parent.right; bottom: parent.bottom } }
}
