// Draws the chart a Vexal chart page describes in window.vexalChart with
// Chart.js, its value-label plugin and its date adapter, all loaded from this
// folder. When the chart is on screen the body carries data-drawn="1" with
// the number of datasets (data-datasets) and of values drawn (data-points);
// a page that cannot draw says why instead.
(function () {
  'use strict';

  var spec = window.vexalChart || {};
  var body = document.body;

  function say(text) {
    var message = document.getElementById('chart-message');
    message.textContent = text;
    message.hidden = false;
    document.getElementById('chart-box').hidden = true;
    body.setAttribute('data-drawn', '0');
  }

  if (typeof window.Chart === 'undefined') {
    say('The chart library is missing: Chart.js was not found in the folder ' +
        'extras/Chart.js beside Vexal. Install it with tools/deps.sh (npm ci in web/) ' +
        'and build again.');
    return;
  }

  // The kinds of the chart menu as Chart.js draws them.
  var kinds = {
    'pie': { type: 'pie', round: true },
    'doughnut': { type: 'doughnut', round: true },
    'polararea': { type: 'polarArea', round: true },
    'radar': { type: 'radar' },
    'bar': { type: 'bar' },
    'bar-stacked': { type: 'bar', stacked: true },
    'horizontalbar': { type: 'bar', horizontal: true },
    'horizontalbar-stacked': { type: 'bar', horizontal: true, stacked: true },
    'line': { type: 'line' },
    'plot': { type: 'line' },
    'area': { type: 'line', fill: true },
    'area-stacked': { type: 'line', fill: true, stacked: true }
  };
  var kind = kinds[String(spec.type || 'bar').toLowerCase()] || kinds.bar;
  var labels = Array.isArray(spec.labels) ? spec.labels : [];
  var datasets = Array.isArray(spec.datasets) ? spec.datasets : [];
  var palette = Array.isArray(spec.palette) && spec.palette.length ? spec.palette : ['#2F6DB5'];
  var lang = document.documentElement.lang || undefined;
  var decimals = Math.max(0, Math.min(6, Number(spec.decimals) || 0));

  function numberFormat(places) {
    var options = places > 0 ? { minimumFractionDigits: places, maximumFractionDigits: places }
                             : { maximumFractionDigits: 6 };
    try {
      return new Intl.NumberFormat(lang, options);
    } catch (e) {
      return new Intl.NumberFormat(undefined, options);
    }
  }
  var valueFormat = numberFormat(decimals);
  function formatValue(value) {
    return typeof value === 'number' && isFinite(value) ? valueFormat.format(value) : '';
  }

  function withAlpha(colour, alpha) {
    var m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(String(colour));
    if (!m) return colour;
    return 'rgba(' + parseInt(m[1], 16) + ', ' + parseInt(m[2], 16) + ', ' +
           parseInt(m[3], 16) + ', ' + alpha + ')';
  }
  function colourAt(i) { return palette[i % palette.length]; }

  // The time axis needs the date adapter; without it the dates stay labels.
  var timeScale = false;
  if (spec.timeScale && !kind.round && kind.type !== 'radar') {
    try {
      timeScale = new Chart._adapters._date().parse('2024-01-31') !== null;
    } catch (e) {
      timeScale = false;
    }
  }

  // Per-dataset kinds: a series may be drawn as bars or as a line in a chart
  // of the other kind; kinds that need a chart of their own are left to it.
  var mixable = { 'bar': 'bar', 'horizontalbar': 'bar', 'line': 'line', 'plot': 'line' };
  var points = 0;
  datasets.forEach(function (ds, i) {
    if (ds.type !== undefined) {
      var own = mixable[String(ds.type).toLowerCase()];
      if (own && !kind.round && kind.type !== 'radar') ds.type = own;
      else delete ds.type;
    }
    if (ds.lineTension !== undefined) {
      ds.tension = ds.lineTension;
      delete ds.lineTension;
    } else {
      ds.tension = 0.35; // curves
    }
    var type = ds.type || kind.type;
    var data = Array.isArray(ds.data) ? ds.data : [];
    points += data.filter(function (v) { return v !== null && v !== undefined; }).length;
    if (kind.round) {
      ds.backgroundColor = data.map(function (v, j) { return colourAt(j); });
      ds.borderColor = '#ffffff';
      ds.borderWidth = 2;
    } else if (type === 'bar') {
      ds.backgroundColor = withAlpha(colourAt(i), 0.85);
      ds.borderColor = colourAt(i);
      ds.borderWidth = 1;
    } else {
      var fill = ds.fill !== undefined ? ds.fill : (kind.fill || kind.type === 'radar');
      if (fill && kind.stacked) fill = i === 0 ? 'origin' : '-1';
      ds.fill = fill;
      ds.borderColor = colourAt(i);
      ds.backgroundColor = withAlpha(colourAt(i), fill ? 0.25 : 0.85);
      ds.borderWidth = 2;
      if (ds.pointRadius === undefined) ds.pointRadius = data.length > 60 ? 0 : 3;
      if (ds.pointHitRadius === undefined) ds.pointHitRadius = 6;
    }
  });

  var titleText = Array.isArray(spec.title) ? spec.title.filter(function (line) {
    return String(line).trim() !== '';
  }) : String(spec.title || '');
  var subTitle = String(spec.subTitle || '').split(/\r\n|\r|\n/).filter(function (line) {
    return line.trim() !== '';
  });

  var valueAxis = kind.horizontal ? 'x' : 'y';
  var indexAxis = kind.horizontal ? 'y' : 'x';
  var scales = {};
  if (!kind.round && kind.type !== 'radar') {
    scales[indexAxis] = {
      stacked: !!kind.stacked,
      ticks: { autoSkip: true, maxRotation: 0, autoSkipPadding: 12 },
      grid: { color: '#ececec' }
    };
    if (timeScale) {
      scales[indexAxis].type = 'time';
      scales[indexAxis].offset = kind.type === 'bar';
      scales[indexAxis].time = { tooltipFormat: 'yyyy-MM-dd' };
    }
    scales[valueAxis] = {
      stacked: !!kind.stacked,
      beginAtZero: !spec.yAutoScale,
      grace: '6%',
      ticks: { callback: function (value) { return numberFormat(0).format(value); } },
      grid: { color: '#ececec' }
    };
  } else if (kind.type === 'radar') {
    scales.r = { beginAtZero: !spec.yAutoScale };
  }

  var plugins = [{
    id: 'vexalDrawn',
    afterDraw: function (chart) {
      if (body.getAttribute('data-drawn') === '1') return;
      body.setAttribute('data-datasets', String(chart.data.datasets.length));
      body.setAttribute('data-points', String(points));
      body.setAttribute('data-drawn', '1');
    }
  }];
  var hasValueLabels = typeof window.ChartDataLabels !== 'undefined';
  if (hasValueLabels) plugins.push(window.ChartDataLabels);

  var valueLabels = {
    display: function (context) {
      if (!spec.valueLabels) return false;
      var ds = context.dataset;
      if (ds.pointRadius === 0) return false; // a sampled curve, not values
      return 'auto'; // hidden where they would overlap
    },
    formatter: formatValue,
    clamp: true,
    font: { size: 11, weight: '600' }
  };
  if (kind.round) {
    valueLabels.color = '#ffffff';
    valueLabels.textStrokeColor = 'rgba(0, 0, 0, 0.45)';
    valueLabels.textStrokeWidth = 2;
  } else {
    valueLabels.color = '#333333';
    valueLabels.anchor = kind.stacked ? 'center' : 'end';
    valueLabels.align = kind.stacked ? 'center' : (kind.horizontal ? 'right' : 'top');
    valueLabels.offset = 2;
  }

  var config = {
    type: kind.type,
    data: { labels: labels, datasets: datasets },
    plugins: plugins,
    options: {
      responsive: true,
      maintainAspectRatio: false,
      indexAxis: indexAxis,
      animation: { duration: 500 },
      layout: { padding: { top: 4, right: 16, bottom: 4, left: 4 } },
      scales: scales,
      plugins: {
        title: {
          display: titleText.length > 0,
          text: titleText,
          color: '#1d1d1d',
          font: { size: 20, weight: '600' },
          padding: { top: 4, bottom: subTitle.length ? 2 : 14 }
        },
        subtitle: {
          display: subTitle.length > 0,
          text: subTitle,
          color: '#5a5a5a',
          font: { size: 13 },
          padding: { bottom: 14 }
        },
        legend: {
          position: 'top',
          reverse: !!spec.legendReversed,
          labels: { usePointStyle: true, boxWidth: 10, padding: 16, color: '#333333' }
        },
        tooltip: {
          callbacks: {
            label: function (context) {
              var name = context.dataset.label || context.label || '';
              var value = context.raw;
              if (value !== null && typeof value === 'object') value = value[valueAxis];
              return (name ? name + ': ' : '') + formatValue(value);
            }
          }
        }
      }
    }
  };
  if (hasValueLabels) config.options.plugins.datalabels = valueLabels;

  // The values as a table under the chart, for reading and copying.
  function fillTable() {
    var table = document.getElementById('chart-table');
    var head = document.createElement('tr');
    head.appendChild(document.createElement('th'));
    datasets.forEach(function (ds) {
      var th = document.createElement('th');
      th.textContent = ds.label === undefined ? '' : String(ds.label);
      head.appendChild(th);
    });
    table.appendChild(head);
    var rows = Math.max(labels.length, 1);
    for (var r = 0; r < rows; ++r) {
      var tr = document.createElement('tr');
      var th = document.createElement('td');
      th.textContent = labels[r] === undefined ? '' : String(labels[r]);
      tr.appendChild(th);
      datasets.forEach(function (ds) {
        var td = document.createElement('td');
        td.textContent = formatValue(Array.isArray(ds.data) ? ds.data[r] : undefined);
        tr.appendChild(td);
      });
      table.appendChild(tr);
    }
  }

  try {
    fillTable();
    if (!datasets.length) {
      say('Nothing to chart: put the caret in a block of lines with results.');
      return;
    }
    new Chart(document.getElementById('chart'), config);
  } catch (e) {
    say('The chart could not be drawn: ' + e.message);
  }
})();
