// Who this page belongs to: read by the desktop bridge script, the assistant tools and share links.
window.__KX_APP__ = {
  slug: 'vintrelle',
  product: 'Vintrelle',
  title: 'Vintrelle',
  site: 'https://vintrelle.qendo.com',
  download: 'https://downloads.qendo.gr/vintrelle',
  version: '0.1.6',
  file: { ext: 'pexa', name: 'Πείραμα Vintrelle' },
};
