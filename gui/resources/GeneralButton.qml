import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "."

// The window's ordinary push button (Finish, Cancel, Confirm, Update Now, On and Off).
// `highlighted` keeps the pressed look, for the choice that is in force.
Button {
    id: control

    property bool highlighted: false
    property int fontSize: 19

    implicitWidth: 160
    implicitHeight: 44
    activeFocusOnPress: true

    style: ButtonStyle {
        background: Image {
            source: !control.enabled ? "images/Button_disabled.png"
                  : (control.pressed || control.highlighted) ? "images/Button_pressed.png"
                  : control.hovered ? "images/Button_hover.png" : "images/Button.png"
        }
        label: Text {
            text: control.text
            font.family: KConstants.titleFont
            font.pixelSize: control.fontSize
            font.letterSpacing: 1.5
            font.bold: true
            color: control.enabled ? KConstants.text : KConstants.textDisabled
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
