import QtQuick 2.15
import QtTest 1.15
import QtQuick.Timeline 1.0

TestCase {
    name: "InstalledTimelineWins"

    Timeline { id: timeline }

    function test_installedModuleIsLoadedInsteadOfOurs() {
        compare(timeline.origin, "installed")
        verify(timeline.startFrame === undefined, "our own Timeline was loaded")
    }
}
