# The Debian package: `cpack` in a build folder (scripts/package) makes
# tarvello_<version>_<arch>.deb from the installation above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvello)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarvello")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop trainer for foreign-exchange trading")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvello replays the one-minute price history of a currency pair bar by
bar in a candlestick chart. The trainee opens and closes simulated Buy and
Sell orders at the current bar and watches the account: money, floating and
realised profit, winning and losing orders, the balance curve. The interface
is in Chinese or English; tarvello-cli makes, imports and replays histories
from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(TARVELLO_PACKAGE_MAINTAINER "Tarvello developers <developers@tarvello.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELLO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The file name: tarvello_6.0_amd64.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries' packages come from dpkg-shlibdeps; what it cannot see: the
# platform plugins Qt loads at run time and the font with the Chinese glyphs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei")
# Qt's own dialogs in Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
