import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "."

// One entry of the navigation on the left: checkable, one of an exclusive group. A second
// line (`subText`) is drawn under the first in the accent colour.
Button {
    id: control

    property string subText: ""

    checkable: true
    implicitWidth: 200
    implicitHeight: 64

    style: ButtonStyle {
        background: Image {
            source: control.checked ? "images/LeftButton_checked.png"
                  : control.hovered ? "images/LeftButton_hover.png" : "images/LeftButton.png"
        }
        label: Item {
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 22
                anchors.verticalCenter: parent.verticalCenter
                spacing: -4
                Text {
                    text: control.text
                    font.family: KConstants.titleFont
                    font.pixelSize: 22
                    font.bold: true
                    font.letterSpacing: 2
                    color: KConstants.text
                }
                Text {
                    visible: control.subText !== ""
                    text: control.subText
                    font.family: KConstants.titleFont
                    font.pixelSize: 15
                    font.bold: true
                    font.letterSpacing: 3
                    color: control.checked ? KConstants.text : KConstants.accent
                }
            }
        }
    }
}
