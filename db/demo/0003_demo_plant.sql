-- Demo plant: lookups, slab catalogue with stock, three manifest dates
-- around the day of loading, three cutting lines, programs on the feeder,
-- stock production, holidays and bank holidays.

INSERT INTO part_types (name, is_upstand, is_standard_upstand, is_mini_maxi_upstand, sorting) VALUES
    ('WORKTOP',     0, 0, 0, 1),
    ('ISLAND',      0, 0, 0, 2),
    ('UPSTAND',     1, 1, 0, 3),
    ('UPSTANDMINI', 1, 1, 1, 4),
    ('SPLASHBACK',  1, 1, 0, 5);

INSERT INTO machining_layers (name, saw, polish, water, cnc, grooves, sink_polish, sink_inset, sink_belfast,
                              hob, taphole, power_socket, recess, zpl_cutts, ups_polish) VALUES
    ('CUT',          1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('POLISH',       0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('WATERJET',     0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('CNC',          0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('GROOVES',      0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('SINK_POLISH',  0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0),
    ('SINK_INSET',   0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0),
    ('SINK_BELFAST', 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0),
    ('HOB',          0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0),
    ('TAPHOLE',      0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0),
    ('POWER_SOCKET', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0),
    ('RECESS',       0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0),
    ('UPS_POLISH',   0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);

INSERT INTO taphole_diameters (diameter) VALUES (8.0), (12.0), (35.0);

INSERT INTO order_error_types (id, name, description) VALUES
    (1, 'WRONG COLOUR',    'The colour of the order does not match the project'),
    (2, 'MISSING DRAWING', 'A part has no drawing'),
    (3, 'WRONG SIZE',      'A size exceeds the slab');

INSERT INTO part_error_types (id, name, description) VALUES
    (1, 'DRAWING ERROR', 'The drawing fails its tests'),
    (2, 'WRONG EDGE',    'The polished edges are not possible'),
    (3, 'WRONG TYPE',    'The part type does not match the drawing');

-- ---------------------------------------------------------------- slab catalogue

INSERT INTO materials (id, name, sku_template) VALUES
    (1, 'QUARTZ',  'QZ*'),
    (2, 'CERAMIC', 'CS*');

INSERT INTO colours (id, code, minix, name, sorting) VALUES
    (1, 'WHT', 'ARCTIC WHITE',   'Arctic White',   1),
    (2, 'BLK', 'NERO BLACK',     'Nero Black',     2),
    (3, 'GRY', 'CONCRETE GREY',  'Concrete Grey',  3),
    (4, 'CAL', 'CALACATTA GOLD', 'Calacatta Gold', 4),
    (5, 'BEI', 'SAHARA BEIGE',   'Sahara Beige',   5);

INSERT INTO slabs (sku, material_id, colour_id, lenght, width, thickness, stock_1, stock_2, stock) VALUES
    ('QZWHT20', 1, 1, 3050, 1440, 20, 12, 4, 16),
    ('QZWHT30', 1, 1, 3050, 1440, 30,  6, 2,  8),
    ('QZBLK20', 1, 2, 3050, 1440, 20,  9, 0,  9),
    ('QZBLK30', 1, 2, 3050, 1440, 30,  1, 0,  1),
    ('QZGRY20', 1, 3, 3050, 1440, 20,  0, 0,  0),
    ('QZCAL20', 1, 4, 3200, 1600, 20,  7, 3, 10),
    ('QZCAL30', 1, 4, 3200, 1600, 30,  2, 1,  3),
    ('CSWHT12', 2, 1, 3200, 1600, 12,  5, 5, 10),
    ('CSBLK12', 2, 2, 3200, 1600, 12,  3, 0,  3),
    ('CSBEI12', 2, 5, 3200, 1600, 12,  4, 2,  6);

-- ---------------------------------------------------------------- manifests, orders, parts

INSERT INTO manifests (manifest, csv_time) VALUES
    (CURDATE() - INTERVAL 1 DAY, UTC_TIMESTAMP() - INTERVAL 1 DAY),
    (CURDATE(),                  UTC_TIMESTAMP() - INTERVAL 2 HOUR),
    (CURDATE() + INTERVAL 1 DAY, UTC_TIMESTAMP() - INTERVAL 1 HOUR);

INSERT INTO reworks_sync (id, csv_time) VALUES (1, UTC_TIMESTAMP() - INTERVAL 1 HOUR);

INSERT INTO orders (manifest, `order`, type, minix_colours, status, removed) VALUES
    (CURDATE() - INTERVAL 1 DAY, '100231', 'KITCHEN',  'ARCTIC WHITE',                'RELEASED',   0),
    (CURDATE() - INTERVAL 1 DAY, '100232', 'KITCHEN',  'NERO BLACK',                  'DISPATCHED', 0),
    (CURDATE() - INTERVAL 1 DAY, '100233', 'BATHROOM', 'CALACATTA GOLD',              'PRODUCED',   0),
    (CURDATE(),                  '100240', 'KITCHEN',  'ARCTIC WHITE|CONCRETE GREY',  'RELEASED',   0),
    (CURDATE(),                  '100241', 'KITCHEN',  'CALACATTA GOLD',              'PLANNED',    0),
    (CURDATE(),                  '100242', 'UTILITY',  'SAHARA BEIGE',                'NOT_IN_IFS', 0),
    (CURDATE(),                  '100243', 'KITCHEN',  'NERO BLACK',                  'PLANNED',    1),
    (CURDATE() + INTERVAL 1 DAY, '100250', 'KITCHEN',  'ARCTIC WHITE',                'PLANNED',    0),
    (CURDATE() + INTERVAL 1 DAY, '100251', 'KITCHEN',  'CALACATTA GOLD',              'PLANNED',    0);

-- Parts: (order, part, type, sku, lenght, width, thick, polished AB BC CD AD,
-- objects, label features, route, zone, edge texts AB|BC|CD|AD). The edge
-- texts are "Polish" or "Raw" after the polished edges unless given.
--
-- Today's orders 100240 and 100241 are stored as the order page saves them
-- from their drawings (scripts/demo-network.sh draws the polished sides on
-- the polish layers), so that a save with nothing changed on the page
-- changes nothing the labels print: an upstand's (and a splashback's)
-- polished edges are those of its drawing and its edge texts name each
-- side's size; a worktop's or an island's polish flags are stored unset and
-- its edge texts are those its nesting labels gave; the objects and label
-- features are the sinks and hobs the page finds in the drawing.
INSERT INTO order_parts (order_id, part, type, sku, lenght, width, thick,
                         ab_polished, bc_polished, cd_polished, ad_polished,
                         ab_details, bc_details, cd_details, ad_details,
                         objects, zpl_objects, ifs, default_path, zone)
SELECT o.id, d.part, d.type, d.sku, d.lenght, d.width, d.thick,
       d.ab, d.bc, d.cd, d.ad,
       COALESCE(SUBSTRING_INDEX(d.edges, '|', 1), IF(d.ab, 'Polish', 'Raw')),
       COALESCE(SUBSTRING_INDEX(SUBSTRING_INDEX(d.edges, '|', 2), '|', -1), IF(d.bc, 'Polish', 'Raw')),
       COALESCE(SUBSTRING_INDEX(SUBSTRING_INDEX(d.edges, '|', 3), '|', -1), IF(d.cd, 'Polish', 'Raw')),
       COALESCE(SUBSTRING_INDEX(d.edges, '|', -1), IF(d.ad, 'Polish', 'Raw')),
       d.objects, d.zpl, CONCAT('IFS', o.`order`, d.part), d.route, d.zone
  FROM (
    SELECT '100231' AS `order`, 'A'   AS part, 'WORKTOP' AS type, 'QZWHT20' AS sku, 2400 AS lenght, 620 AS width, 20 AS thick, 1 AS ab, 0 AS bc, 0 AS cd, 0 AS ad, 'HOB,SINK_INSET' AS objects, 'HOB,SINK' AS zpl, 'CNC' AS route, 'Z1' AS zone, NULL AS edges
    UNION ALL SELECT '100231', 'B',   'WORKTOP',     'QZWHT20', 1800, 620, 20, 1, 1, 0, 0, 'TAPHOLE', 'TAPHOLE', 'JET,CNC', 'Z1', NULL
    UNION ALL SELECT '100231', 'U1',  'UPSTAND',     'QZWHT20', 2400, 100, 20, 0, 1, 0, 0, '', '', '', 'Z1', NULL
    UNION ALL SELECT '100232', 'A',   'ISLAND',      'QZBLK30', 2200, 900, 30, 1, 1, 1, 1, '', '', 'CNC', 'Z2', NULL
    UNION ALL SELECT '100232', 'S1',  'SPLASHBACK',  'QZBLK20',  900, 600, 20, 1, 1, 1, 0, 'POWER_SOCKET', 'SOCKET', 'JET', 'Z2', NULL
    UNION ALL SELECT '100233', 'A',   'WORKTOP',     'QZCAL20', 1200, 500, 20, 1, 0, 0, 0, 'SINK_BELFAST', 'SINK', 'CNC', 'Z3', NULL
    UNION ALL SELECT '100240', 'A',   'WORKTOP',     'QZWHT20', 2900, 620, 20, 0, 0, 0, 0, 'Hob', 'Hob', 'JET', 'Z1', 'Polish|Raw|Raw|Polish'
    UNION ALL SELECT '100240', 'B',   'WORKTOP',     'QZGRY20', 2000, 620, 20, 0, 0, 0, 0, 'Polished Sink', 'Polished Sink', 'CNC,JET', 'Z1', 'Polish|Raw|Raw|Raw'
    UNION ALL SELECT '100240', 'U1',  'UPSTAND',     'QZWHT20', 2900, 100, 20, 0, 1, 0, 0, '', '', '', 'Z1', 'Raw 100.0|Polish 2900.0|Raw 100.0|Raw 2900.0'
    UNION ALL SELECT '100240', 'U2',  'UPSTANDMINI', 'QZWHT20',  600,  60, 20, 0, 1, 0, 0, '', '', '', 'Z1', 'Raw 60.0|Polish 600.0|Raw 60.0|Raw 600.0'
    UNION ALL SELECT '100241', 'A',   'ISLAND',      'QZCAL30', 2500, 1000, 30, 0, 0, 0, 0, '', '', 'CNC', 'Z2', 'Polish|Polish|Polish|Polish'
    UNION ALL SELECT '100241', 'S1',  'SPLASHBACK',  'QZCAL20', 1500, 700, 20, 1, 1, 1, 0, '', '', '', 'Z2', 'Polish 700.0|Polish 1500.0|Polish 700.0|Raw 1500.0'
    UNION ALL SELECT '100241', 'U1',  'UPSTAND',     'QZCAL20', 1500, 100, 20, 0, 1, 0, 0, '', '', '', 'Z2', 'Raw 100.0|Polish 1500.0|Raw 100.0|Raw 1500.0'
    UNION ALL SELECT '100242', 'A',   'WORKTOP',     'CSBEI12', 1600, 600, 12, 1, 0, 0, 0, 'GROOVES', 'GROOVES', 'CNC', 'Z3', NULL
    UNION ALL SELECT '100243', 'A',   'WORKTOP',     'QZBLK20', 2000, 620, 20, 1, 0, 0, 0, '', '', '', 'Z3', NULL
    UNION ALL SELECT '100250', 'A',   'WORKTOP',     'QZWHT30', 3000, 650, 30, 1, 0, 0, 0, 'HOB', 'HOB', 'JET', 'Z1', NULL
    UNION ALL SELECT '100250', 'U1',  'UPSTANDMINI', 'QZWHT30',  800,  60, 30, 0, 1, 0, 0, '', '', '', 'Z1', NULL
    UNION ALL SELECT '100251', 'A',   'WORKTOP',     'QZCAL20', 2100, 620, 20, 1, 1, 0, 0, 'SINK_INSET,TAPHOLE', 'SINK,TAPHOLE', 'CNC', 'Z2', NULL
    UNION ALL SELECT '100251', 'S1',  'SPLASHBACK',  'QZCAL20', 1200, 500, 20, 1, 1, 1, 0, '', '', '', 'Z2', NULL
  ) d
  JOIN orders o ON o.`order` = d.`order`;

INSERT INTO order_errors (order_id, kind, error_id)
SELECT id, 'SENT_TO_FIX', 2 FROM orders WHERE `order` = '100242';

INSERT INTO part_errors (part_id, kind, error_id)
SELECT p.id, 'FIXED_BY_US', 1 FROM order_parts p JOIN orders o ON o.id = p.order_id
 WHERE o.`order` = '100240' AND p.part = 'B';

UPDATE orders SET suspend_status = 'SUSPENDED', suspend_user = 'Olivia Office',
                  suspend_details = 'Waiting for the customer''s template', suspend_time = UTC_TIMESTAMP() - INTERVAL 3 HOUR
 WHERE `order` = '100241';
INSERT INTO order_suspensions (order_id, status, user, details, time)
SELECT id, suspend_status, suspend_user, suspend_details, suspend_time FROM orders WHERE `order` = '100241';

-- The order system's staging tables hold what it last sent for tomorrow.
INSERT INTO minix_orders (manifest, `order`, type, colours, status, updated_at)
SELECT manifest, `order`, type, minix_colours, status, UTC_TIMESTAMP() - INTERVAL 2 HOUR
  FROM orders WHERE manifest = CURDATE() + INTERVAL 1 DAY;

-- ---------------------------------------------------------------- cutting lines and programs

-- Saw 3's line id differs from its line number.
INSERT INTO cutting_lines (line_id, name) VALUES (1, 'Saw 1'), (2, 'Saw 2'), (13, 'Saw 3');

INSERT INTO nested_slabs (reference, lenght, width, thick, total, used, mach, scrap, time, upsqty, stripqty, labels, created_at) VALUES
    ('QZWHT20_0001', 3050, 1440, 20, 4392000, 3230000, 120000, 1042000, 0, 1, 1, '2900,1380,0',  UTC_TIMESTAMP() - INTERVAL 26 HOUR),
    ('QZWHT20_0002', 3050, 1440, 20, 4392000, 3006000,  90000, 1296000, 0, 0, 1, '',             UTC_TIMESTAMP() - INTERVAL 5 HOUR),
    ('QZCAL20_0001', 3200, 1600, 20, 5120000, 2750000,  60000, 2310000, 0, 0, 0, '',             UTC_TIMESTAMP() - INTERVAL 4 HOUR),
    ('QZBLK30_0001', 3050, 1440, 30, 4392000, 1980000,  40000, 2372000, 0, 0, 0, '',             UTC_TIMESTAMP() - INTERVAL 30 HOUR),
    ('QZGRY20_0001', 3050, 1440, 20, 4392000, 1240000,  30000, 3122000, 0, 0, 0, '',             UTC_TIMESTAMP() - INTERVAL 3 HOUR),
    ('QZCAL30_0001', 3200, 1600, 30, 5120000, 2500000,  80000, 2540000, 0, 0, 0, '',             UTC_TIMESTAMP() - INTERVAL 2 HOUR);

-- (slab, order, part, strip set, route, full route, label positions)
INSERT INTO nested_parts (part_id, slab_ref, strip_set, path, full_path, positions, created_at)
SELECT p.id, d.slab, d.strip_set, d.path, d.full_path, d.positions, ns.created_at
  FROM (
    SELECT 'QZWHT20_0001' AS slab, '100231' AS `order`, 'A' AS part, -1 AS strip_set, 'CNC' AS path, 'POLISH,CNC,FINISH' AS full_path, '1200,310,0' AS positions
    UNION ALL SELECT 'QZWHT20_0001', '100231', 'B',  -1, 'JET,CNC', 'POLISH,JET,CNC,FINISH', '900,930,0'
    UNION ALL SELECT 'QZWHT20_0001', '100231', 'U1',  0, '',        'POLISH,FINISH',         '1200,1300,0'
    UNION ALL SELECT 'QZWHT20_0002', '100240', 'A',  -1, 'JET',     'POLISH,JET,FINISH',     '1450,310,0'
    UNION ALL SELECT 'QZWHT20_0002', '100240', 'U1',  0, '',        'POLISH,FINISH',         '1450,700,0'
    UNION ALL SELECT 'QZWHT20_0002', '100240', 'U2',  0, '',        'POLISH,FINISH',         '300,800,90'
    UNION ALL SELECT 'QZCAL20_0001', '100241', 'S1', -1, '',        'POLISH,FINISH',         '750,350,0'
    UNION ALL SELECT 'QZCAL20_0001', '100241', 'U1',  0, '',        'POLISH,FINISH',         '750,800,0'
    UNION ALL SELECT 'QZBLK30_0001', '100232', 'A',  -1, 'CNC',     'POLISH,CNC,FINISH',     '1100,450,0'
    UNION ALL SELECT 'QZGRY20_0001', '100240', 'B',  -1, 'CNC,JET', 'POLISH,CNC,JET,FINISH', '1000,310,180'
    UNION ALL SELECT 'QZCAL30_0001', '100241', 'A',  -1, 'CNC',     'POLISH,CNC,FINISH',     '1250,500,0'
  ) d
  JOIN orders o ON o.`order` = d.`order`
  JOIN order_parts p ON p.order_id = o.id AND p.part = d.part
  JOIN nested_slabs ns ON ns.reference = d.slab;

-- 100242/A waits on the pseudo slab of parts that were not nested.
INSERT INTO nested_parts (part_id, slab_ref, strip_set, path, full_path, positions)
SELECT p.id, 'NOT NESTED', -1, NULL, NULL, NULL
  FROM order_parts p JOIN orders o ON o.id = p.order_id WHERE o.`order` = '100242' AND p.part = 'A';

-- Programs: two on line 1's panel, one on the heap, one on line 2, one
-- standing, one already on line 1.
INSERT INTO cutting_programs (reference, location, line_id, status, priority, manifests, latest_manifest, content, moved_at) VALUES
    ('QZWHT20_0002', 1, 1, 'RELEASED', 1, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), CURDATE(),
        'N10 G90\nN20 ; QZWHT20_0002\nN30 CUT 1450 310\nN40 M30\n', UTC_TIMESTAMP() - INTERVAL 4 HOUR),
    ('QZGRY20_0001', 1, 1, 'BLOCKED', 3, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), CURDATE(),
        'N10 G90\nN20 ; QZGRY20_0001\nN30 CUT 1000 310\nN40 M30\n', UTC_TIMESTAMP() - INTERVAL 2 HOUR),
    ('QZCAL20_0001', 1, 0, 'RELEASED', 4, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), CURDATE(),
        'N10 G90\nN20 ; QZCAL20_0001\nN30 CUT 750 350\nN40 M30\n', UTC_TIMESTAMP() - INTERVAL 3 HOUR),
    ('QZBLK30_0001', 1, 2, 'RELEASED', 2, DATE_FORMAT(CURDATE() - INTERVAL 1 DAY, '%Y-%m-%d'), CURDATE() - INTERVAL 1 DAY,
        'N10 G90\nN20 ; QZBLK30_0001\nN30 CUT 1100 450\nN40 M30\n', UTC_TIMESTAMP() - INTERVAL 20 HOUR),
    ('QZCAL30_0001', 0, 0, 'BLOCKED', 4, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), CURDATE(),
        'N10 G90\nN20 ; QZCAL30_0001\nN30 CUT 1250 500\nN40 M30\n', UTC_TIMESTAMP() - INTERVAL 2 HOUR),
    ('QZWHT20_0001', 2, 1, 'RELEASED', 1, DATE_FORMAT(CURDATE() - INTERVAL 1 DAY, '%Y-%m-%d'), CURDATE() - INTERVAL 1 DAY,
        'N10 G90\nN20 ; QZWHT20_0001\nN30 CUT 1200 310\nN40 M30\n', UTC_TIMESTAMP() - INTERVAL 22 HOUR);

UPDATE cutting_programs cp JOIN colours c JOIN slabs s ON s.colour_id = c.id AND s.sku = cp.sku
   SET cp.priority = c.sorting;

-- ---------------------------------------------------------------- stock production

INSERT INTO stock_groups (name, sorting) VALUES ('SPLASHBACKS', 1), ('CHOPPING BOARDS', 2);

INSERT INTO stock_parts (group_name, part, part_number, sorting, ab_details, bc_details, cd_details, ad_details) VALUES
    ('SPLASHBACKS',     'SB600', 'SP-600', 1, 'Polish', 'Polish', 'Polish', 'Raw'),
    ('SPLASHBACKS',     'SB900', 'SP-900', 2, 'Polish', 'Polish', 'Polish', 'Raw'),
    ('CHOPPING BOARDS', 'CB400', 'CB-400', 1, 'Polish', 'Polish', 'Polish', 'Polish');

INSERT INTO stock_part_variants (group_name, part, sku, ifs, lenght, width, thick) VALUES
    ('SPLASHBACKS',     'SB600', 'QZWHT20', 'IFS-SB600-WHT', 600, 750, 20),
    ('SPLASHBACKS',     'SB600', 'QZBLK20', 'IFS-SB600-BLK', 600, 750, 20),
    ('SPLASHBACKS',     'SB900', 'QZWHT20', 'IFS-SB900-WHT', 900, 750, 20),
    ('CHOPPING BOARDS', 'CB400', 'QZCAL20', 'IFS-CB400-CAL', 400, 300, 20);

-- ---------------------------------------------------------------- holidays

INSERT INTO holiday_staff (payrole, name, surname, max_holidays) VALUES
    ('1001', 'Anna',  'Baker',  25),
    ('1002', 'Tom',   'Carter', 25),
    ('1003', 'Maria', 'Novak',  28);

-- The holiday year runs from 1 October.
INSERT INTO holiday_allowances (payrole, period_start, extra_days)
SELECT '1002', MAKEDATE(YEAR(CURDATE()) - IF(MONTH(CURDATE()) < 10, 1, 0), 1) + INTERVAL 9 MONTH, 3;

INSERT INTO holiday_days (payrole, `date`, status) VALUES
    ('1001', CURDATE() + INTERVAL 14 DAY, 'APPROVED'),
    ('1001', CURDATE() + INTERVAL 15 DAY, 'APPROVED'),
    ('1002', CURDATE() + INTERVAL 21 DAY, 'PLANNED'),
    ('1003', CURDATE() + INTERVAL 30 DAY, 'PLANNED');

INSERT INTO bank_holidays (`date`, name)
SELECT MAKEDATE(y.y, 1) + INTERVAL h.m MONTH + INTERVAL h.d DAY, h.name
  FROM (SELECT YEAR(CURDATE()) - 1 AS y UNION ALL SELECT YEAR(CURDATE()) UNION ALL SELECT YEAR(CURDATE()) + 1) y
 CROSS JOIN (SELECT 0 AS m, 0 AS d, 'New Year''s Day' AS name
             UNION ALL SELECT 4, 0, 'Early May bank holiday'
             UNION ALL SELECT 7, 25, 'Summer bank holiday'
             UNION ALL SELECT 11, 24, 'Christmas Day'
             UNION ALL SELECT 11, 25, 'Boxing Day') h;

-- A part cut yesterday broke: it is to be made again.
INSERT INTO reworks (part_id)
SELECT p.id FROM order_parts p JOIN orders o ON o.id = p.order_id WHERE o.`order` = '100231' AND p.part = 'B';
