import QtQuick 2.15

// The visual settings every model lists; KVisualSettingPage adds the QA510's own and
// "FreeSync Premium Pro" where the monitor has them.
ListModel {
    ListElement { name: "Adaptive Sync"; enable: true }
    ListElement { name: "HDR"; enable: true }
    ListElement { name: "RedaZI"; enable: true }
}
