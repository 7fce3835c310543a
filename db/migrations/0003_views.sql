-- Views the programs read.

CREATE VIEW view_module_settings AS
    SELECT `key` AS `KEY`, `value` AS `VALUE` FROM module_settings;

CREATE VIEW view_part_types AS
    SELECT name AS `NAME`,
           is_upstand AS `IS_UPSTAND`,
           is_standard_upstand AS `IS_STANDARD_UPSTAND`,
           is_mini_maxi_upstand AS `S_MINI_MAXI_UPSTAND`
      FROM part_types
     ORDER BY sorting, name;

CREATE VIEW view_machining_layers AS
    SELECT name AS `NAME`, saw AS `SAW`, polish AS `POLISH`, water AS `WATER`, cnc AS `CNC`,
           grooves AS `GROOVES`, sink_polish AS `SINK_POLISH`, sink_inset AS `SINK_INSET`,
           sink_belfast AS `SINK_BELFAST`, hob AS `HOB`, taphole AS `TAPHOLE`,
           power_socket AS `POWER_SOCKET`, recess AS `RECESS`, zpl_cutts AS `ZPL_CUTTS`,
           ups_polish AS `UPS_PLISH`
      FROM machining_layers
     ORDER BY name;

CREATE VIEW view_tapholediameters AS
    SELECT diameter AS `DIAMETER` FROM taphole_diameters ORDER BY diameter;

CREATE VIEW view_orders_errors AS
    SELECT id AS `ID`, name AS `NAME`, description AS `DESCRIPTION` FROM order_error_types ORDER BY id;

CREATE VIEW view_parts_errors AS
    SELECT id AS `ID`, name AS `NAME`, description AS `DESCRIPTION` FROM part_error_types ORDER BY id;

-- Programs not yet on a line hold their slab: that is the reserved figure.
CREATE VIEW view_slabs_stock AS
    SELECT s.sku,
           m.name AS material,
           c.name AS colour,
           c.code AS code,
           m.sku_template AS template,
           s.lenght,
           s.width,
           s.thickness,
           s.stock_1 AS stock_1_qty,
           s.stock_2 AS stock_2_qty,
           CAST(COALESCE(r.qty, 0) AS SIGNED) AS reserved_qty,
           CAST(s.stock_1 + s.stock_2 - COALESCE(r.qty, 0) AS SIGNED) AS total_qty,
           c.sorting
      FROM slabs s
      JOIN materials m ON m.id = s.material_id
      JOIN colours c ON c.id = s.colour_id
      LEFT JOIN (SELECT sku, COUNT(*) AS qty
                   FROM cutting_programs
                  WHERE cancelled_at IS NULL AND location IN (0, 1) AND sku IS NOT NULL
                  GROUP BY sku) r ON r.sku = s.sku
     ORDER BY s.sku;

CREATE VIEW view_holiday_staff AS
    SELECT name, surname, payrole, max_holidays
      FROM holiday_staff
     WHERE active = 1
     ORDER BY surname, name, payrole;

CREATE VIEW view_orders AS
    SELECT o.manifest, o.`order`, o.type, o.status, o.removed
      FROM orders o
     WHERE o.removed = 0;

CREATE VIEW view_stockproduction AS
    SELECT v.group_name AS `group`,
           v.part,
           p.part_number,
           v.ifs,
           v.sku,
           v.lenght,
           v.width,
           v.thick
      FROM stock_part_variants v
      JOIN stock_parts p ON p.group_name = v.group_name AND p.part = v.part
      JOIN stock_groups g ON g.name = v.group_name
     ORDER BY g.sorting, g.name, p.sorting, p.part, v.sku;

-- Rework parts of a program: parts with a rework mark placed on this slab
-- after an earlier real slab (the remake, not the first cut).
CREATE VIEW view_program_reworks AS
    SELECT np.slab_ref AS reference, COUNT(*) AS reworks
      FROM nested_parts np
      JOIN reworks r ON r.part_id = np.part_id
     WHERE np.slab_ref <> 'NOT NESTED'
       AND EXISTS (SELECT 1 FROM nested_parts e
                    WHERE e.part_id = np.part_id AND e.slab_ref <> 'NOT NESTED' AND e.slab_ref <> np.slab_ref
                      AND (e.created_at < np.created_at OR (e.created_at = np.created_at AND e.id < np.id)))
     GROUP BY np.slab_ref;

CREATE VIEW view_nestedslabs AS
    SELECT reference, location, CAST(line_id AS CHAR) AS line_id, status
      FROM cutting_programs
     WHERE cancelled_at IS NULL;

CREATE VIEW view_nestedslabs_standing AS
    SELECT reference FROM cutting_programs WHERE cancelled_at IS NULL AND location = 0;

CREATE VIEW view_nestedslabs_backup AS
    SELECT reference, CAST(line_id AS CHAR) AS line_id
      FROM cutting_programs WHERE cancelled_at IS NULL AND location = 2;

CREATE VIEW view_nestedslabs_feeder AS
    SELECT cp.reference,
           CAST(cp.line_id AS CHAR) AS line_id,
           CAST(cp.status AS CHAR) AS status,
           cp.priority,
           CAST(GREATEST(cp.reworks, COALESCE(r.reworks, 0)) AS UNSIGNED) AS reworks,
           cp.manifests
      FROM cutting_programs cp
      LEFT JOIN view_program_reworks r ON r.reference = cp.reference
     WHERE cp.cancelled_at IS NULL AND cp.location = 1
     ORDER BY cp.priority, cp.reference;

CREATE VIEW view_nestedslabs_feeder_pgm AS
    SELECT cp.reference,
           cp.content,
           CAST(GREATEST(cp.reworks, COALESCE(r.reworks, 0)) AS UNSIGNED) AS reworks
      FROM cutting_programs cp
      LEFT JOIN view_program_reworks r ON r.reference = cp.reference
     WHERE cp.cancelled_at IS NULL AND cp.location = 1;

CREATE VIEW view_manifest_activity AS
    SELECT manifest, `order`, part, user, job, time
      FROM manifest_activity
     ORDER BY time, id;

-- The slab a part is nested on: the latest real slab, else 'NOT NESTED'.
CREATE VIEW view_part_slab AS
    SELECT np.part_id,
           SUBSTRING_INDEX(GROUP_CONCAT(np.slab_ref ORDER BY (np.slab_ref = 'NOT NESTED'), np.created_at DESC, np.id DESC SEPARATOR '\n'), '\n', 1) AS slab
      FROM nested_parts np
     GROUP BY np.part_id;

-- One row per manifest date, order and part; an order without parts gives
-- one row with an empty part, a manifest date without orders one row with
-- an empty order.
CREATE VIEW view_manifest_summary AS
    SELECT o.manifest,
           o.`order`,
           COALESCE(p.part, '') AS part,
           COALESCE(p.sku, '') AS sku,
           COALESCE(p.type, '') AS type,
           1 AS is_order,
           COALESCE(p.lenght, 0) AS lenght,
           COALESCE(p.width, 0) AS width,
           COALESCE(p.thick, 0) AS thick,
           COALESCE(o.minix_colours, '') AS minix_colours,
           COALESCE(ps.slab, '') AS slab,
           IF(o.removed = 1, 'REMOVED', o.status) AS order_status,
           CASE WHEN p.id IS NULL THEN ''
                WHEN p.removed = 1 THEN 'REMOVED'
                WHEN rw.part_id IS NOT NULL THEN 'REWORK'
                ELSE 'ACTIVE' END AS part_status,
           CAST(o.suspend_status AS CHAR) AS suspend_status,
           COALESCE(o.suspend_user, '') AS suspend_user,
           COALESCE(o.suspend_details, '') AS suspend_details,
           o.suspend_time
      FROM orders o
      LEFT JOIN order_parts p ON p.order_id = o.id
      LEFT JOIN view_part_slab ps ON ps.part_id = p.id
      LEFT JOIN reworks rw ON rw.part_id = p.id
    UNION ALL
    SELECT m.manifest, '', '', '', '', 0, 0, 0, 0, '', '', '', '', 'NONE', '', '', NULL
      FROM manifests m
     WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE o.manifest = m.manifest);
