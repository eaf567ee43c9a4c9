// The laboratory's assistant tools and document part, for the desktop shell only. They register with
// KxDesktop (defined by the bridge script only inside the shell); on the web this script does nothing.
(function () {
  'use strict';
  if (!window.KxDesktop) return;
})();
