-- Objects of the order, manifest, nesting and terminal screens.

DELIMITER //

-- A program that has left the standing programs, or was cancelled, keeps its
-- saw program: a later nesting save cannot replace it.
CREATE TRIGGER trg_cutting_programs_content BEFORE UPDATE ON cutting_programs FOR EACH ROW
BEGIN
    IF NOT (OLD.content <=> NEW.content) AND (OLD.location <> 0 OR OLD.cancelled_at IS NOT NULL) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The program is no longer among the standing programs';
    END IF;
END //

-- Comma list of ids ("1,3") into tmp_Ids; MyError_<p_error> when it is not a list of ids.
CREATE PROCEDURE proc_ParseIds(IN p_list TEXT, IN p_error VARCHAR(16))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_list TEXT DEFAULT REPLACE(TRIM(COALESCE(p_list, '')), ' ', '');
    DECLARE v_item VARCHAR(32);
    DECLARE v_error VARCHAR(32) DEFAULT CONCAT('MyError_', p_error);
    DROP TEMPORARY TABLE IF EXISTS tmp_Ids;
    CREATE TEMPORARY TABLE tmp_Ids (id INT UNSIGNED NOT NULL PRIMARY KEY);
    WHILE v_list <> '' DO
        SET v_item = SUBSTRING_INDEX(v_list, ',', 1);
        SET v_list = IF(LOCATE(',', v_list) > 0, SUBSTRING(v_list, LOCATE(',', v_list) + 1), '');
        IF v_item <> '' THEN
            IF v_item NOT REGEXP '^[0-9]{1,9}$' THEN
                SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_error;
            END IF;
            INSERT IGNORE INTO tmp_Ids (id) VALUES (CAST(v_item AS UNSIGNED));
        END IF;
    END WHILE;
END //

-- ---------------------------------------------------------------- orders

-- Fills tmpTable_OrderInfoData (one row per part of the order that is not
-- removed; one part when p_part is given) and tmpTable_Orders (the order).
CREATE PROCEDURE proc_OrderInfo(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_date, p_order);
    CALL proc_OrderInfo_Fill(v_order_id, p_part);
    DROP TEMPORARY TABLE IF EXISTS tmpTable_Orders;
    CREATE TEMPORARY TABLE tmpTable_Orders (
        manifest        DATE NULL,
        `order`         VARCHAR(64) NOT NULL,
        type            VARCHAR(64) NOT NULL,
        order_status    VARCHAR(32) NOT NULL,
        fixed_by_us     TEXT NULL,
        sent_to_fix     TEXT NULL,
        suspend_status  VARCHAR(16) NOT NULL,
        suspend_user    VARCHAR(100) NULL,
        suspend_details TEXT NULL,
        suspend_time    DATETIME NULL
    );
    INSERT INTO tmpTable_Orders
        SELECT o.manifest, o.`order`, o.type, IF(o.removed = 1, 'REMOVED', o.status),
               (SELECT GROUP_CONCAT(e.error_id ORDER BY e.error_id SEPARATOR ',') FROM order_errors e
                 WHERE e.order_id = o.id AND e.kind = 'FIXED_BY_US'),
               (SELECT GROUP_CONCAT(e.error_id ORDER BY e.error_id SEPARATOR ',') FROM order_errors e
                 WHERE e.order_id = o.id AND e.kind = 'SENT_TO_FIX'),
               CAST(o.suspend_status AS CHAR), o.suspend_user, o.suspend_details, o.suspend_time
          FROM orders o
         WHERE o.id = v_order_id;
END //

-- The part rows of proc_OrderInfo and proc_Scanner_OrderInfo: the part's
-- data with the route text and label positions of its latest real slab.
CREATE PROCEDURE proc_OrderInfo_Fill(IN p_order_id INT UNSIGNED, IN p_part VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmpTable_OrderInfoData;
    CREATE TEMPORARY TABLE tmpTable_OrderInfoData (
        manifest     DATE NULL,
        `order`      VARCHAR(64) NOT NULL,
        part         VARCHAR(64) NOT NULL,
        ifs          VARCHAR(64) NOT NULL,
        type         VARCHAR(32) NOT NULL,
        is_upstand   TINYINT(1) NOT NULL,
        sku          VARCHAR(32) NOT NULL,
        lenght       DOUBLE NOT NULL,
        width        DOUBLE NOT NULL,
        thick        DOUBLE NOT NULL,
        ab_polished  TINYINT(1) NOT NULL,
        bc_polished  TINYINT(1) NOT NULL,
        cd_polished  TINYINT(1) NOT NULL,
        ad_polished  TINYINT(1) NOT NULL,
        ab_details   VARCHAR(255) NOT NULL,
        bc_details   VARCHAR(255) NOT NULL,
        cd_details   VARCHAR(255) NOT NULL,
        ad_details   VARCHAR(255) NOT NULL,
        objects      TEXT NOT NULL,
        zpl_objects  TEXT NOT NULL,
        default_path VARCHAR(32) NOT NULL,
        full_path    VARCHAR(255) NOT NULL,
        zone         VARCHAR(32) NOT NULL,
        slab         VARCHAR(64) NOT NULL,
        fixed_by_us  TEXT NULL,
        sent_to_fix  TEXT NULL
    );
    INSERT INTO tmpTable_OrderInfoData
        SELECT o.manifest, o.`order`, p.part, p.ifs, p.type, COALESCE(t.is_upstand, 0), p.sku,
               p.lenght, p.width, p.thick, p.ab_polished, p.bc_polished, p.cd_polished, p.ad_polished,
               COALESCE(p.ab_details, ''), COALESCE(p.bc_details, ''), COALESCE(p.cd_details, ''),
               COALESCE(p.ad_details, ''), COALESCE(p.objects, ''), COALESCE(p.zpl_objects, ''),
               p.default_path,
               COALESCE((SELECT np.full_path FROM nested_parts np
                          WHERE np.part_id = p.id AND np.slab_ref <> 'NOT NESTED'
                          ORDER BY np.created_at DESC, np.id DESC LIMIT 1), ''),
               COALESCE(p.zone, ''),
               COALESCE(ps.slab, ''),
               (SELECT GROUP_CONCAT(e.error_id ORDER BY e.error_id SEPARATOR ',') FROM part_errors e
                 WHERE e.part_id = p.id AND e.kind = 'FIXED_BY_US'),
               (SELECT GROUP_CONCAT(e.error_id ORDER BY e.error_id SEPARATOR ',') FROM part_errors e
                 WHERE e.part_id = p.id AND e.kind = 'SENT_TO_FIX')
          FROM order_parts p
          JOIN orders o ON o.id = p.order_id
          LEFT JOIN part_types t ON t.name = p.type
          LEFT JOIN view_part_slab ps ON ps.part_id = p.id
         WHERE p.order_id = p_order_id
           AND p.removed = 0
           AND (p_part IS NULL OR p.part = UPPER(TRIM(p_part)))
         ORDER BY p.part;
END //

-- Adds or updates a part of an order (the order is added when the database
-- does not hold it yet). MyError_1 empty order or part; MyError_2 an error
-- list that is not a list of ids.
CREATE PROCEDURE proc_Order_AddPart(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64),
                                    IN p_type VARCHAR(32), IN p_slab VARCHAR(32),
                                    IN p_lenght DOUBLE, IN p_width DOUBLE, IN p_thick DOUBLE,
                                    IN p_ab_polished BOOLEAN, IN p_bc_polished BOOLEAN,
                                    IN p_cd_polished BOOLEAN, IN p_ad_polished BOOLEAN,
                                    IN p_ab_details VARCHAR(255), IN p_bc_details VARCHAR(255),
                                    IN p_cd_details VARCHAR(255), IN p_ad_details VARCHAR(255),
                                    IN p_objects TEXT, IN p_zpl_objects TEXT, IN p_ifs VARCHAR(64),
                                    IN p_def_path VARCHAR(32), IN p_fixed_by_us TEXT, IN p_sent_to_fix TEXT)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_part VARCHAR(64) DEFAULT UPPER(TRIM(p_part));
    DECLARE v_order_id INT UNSIGNED;
    DECLARE v_part_id INT UNSIGNED;
    IF v_order IS NULL OR v_order = '' OR v_part IS NULL OR v_part = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF p_date IS NOT NULL THEN
        INSERT IGNORE INTO manifests (manifest) VALUES (p_date);
    END IF;
    INSERT IGNORE INTO orders (manifest, `order`) VALUES (p_date, v_order);
    SET v_order_id = func_OrderId(p_date, v_order);
    INSERT INTO order_parts (order_id, part, type, sku, lenght, width, thick,
                             ab_polished, bc_polished, cd_polished, ad_polished,
                             ab_details, bc_details, cd_details, ad_details,
                             objects, zpl_objects, ifs, default_path, removed)
        VALUES (v_order_id, v_part, TRIM(COALESCE(p_type, '')), TRIM(COALESCE(p_slab, '')),
                COALESCE(p_lenght, 0), COALESCE(p_width, 0), COALESCE(p_thick, 0),
                COALESCE(p_ab_polished, 0), COALESCE(p_bc_polished, 0), COALESCE(p_cd_polished, 0),
                COALESCE(p_ad_polished, 0),
                p_ab_details, p_bc_details, p_cd_details, p_ad_details,
                p_objects, p_zpl_objects, TRIM(COALESCE(p_ifs, '')), TRIM(COALESCE(p_def_path, '')), 0)
        ON DUPLICATE KEY UPDATE
            type = VALUES(type), sku = VALUES(sku), lenght = VALUES(lenght), width = VALUES(width),
            thick = VALUES(thick), ab_polished = VALUES(ab_polished), bc_polished = VALUES(bc_polished),
            cd_polished = VALUES(cd_polished), ad_polished = VALUES(ad_polished),
            ab_details = VALUES(ab_details), bc_details = VALUES(bc_details),
            cd_details = VALUES(cd_details), ad_details = VALUES(ad_details),
            objects = VALUES(objects), zpl_objects = VALUES(zpl_objects), ifs = VALUES(ifs),
            default_path = VALUES(default_path), removed = 0, updated_at = UTC_TIMESTAMP();
    SET v_part_id = func_PartId(v_order_id, v_part);

    DELETE FROM part_errors WHERE part_id = v_part_id;
    CALL proc_ParseIds(p_fixed_by_us, '2');
    INSERT INTO part_errors (part_id, kind, error_id) SELECT v_part_id, 'FIXED_BY_US', id FROM tmp_Ids;
    CALL proc_ParseIds(p_sent_to_fix, '2');
    INSERT INTO part_errors (part_id, kind, error_id) SELECT v_part_id, 'SENT_TO_FIX', id FROM tmp_Ids;
    DROP TEMPORARY TABLE IF EXISTS tmp_Ids;
END //

-- The part is no longer in the order: kept, marked removed.
CREATE PROCEDURE proc_Manifest_RemovePart(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    UPDATE order_parts SET removed = 1, updated_at = UTC_TIMESTAMP()
     WHERE order_id = func_OrderId(p_date, p_order) AND part = UPPER(TRIM(p_part));
END //

-- Replaces the order's error ids. MyError_1 unknown order, MyError_2 a list
-- that is not a list of ids.
CREATE PROCEDURE proc_Order_SaveErrors(IN p_date DATE, IN p_order VARCHAR(64),
                                       IN p_fixed_by_us TEXT, IN p_sent_to_fix TEXT)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_date, p_order);
    IF v_order_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    DELETE FROM order_errors WHERE order_id = v_order_id;
    CALL proc_ParseIds(p_fixed_by_us, '2');
    INSERT INTO order_errors (order_id, kind, error_id) SELECT v_order_id, 'FIXED_BY_US', id FROM tmp_Ids;
    CALL proc_ParseIds(p_sent_to_fix, '2');
    INSERT INTO order_errors (order_id, kind, error_id) SELECT v_order_id, 'SENT_TO_FIX', id FROM tmp_Ids;
    DROP TEMPORARY TABLE IF EXISTS tmp_Ids;
END //

-- Suspends an order or lifts its suspension (NONE). MyError_1 unknown
-- order, MyError_2 unknown status.
CREATE PROCEDURE proc_Order_Suspend(IN p_date DATE, IN p_order VARCHAR(64), IN p_status VARCHAR(16),
                                    IN p_user VARCHAR(100), IN p_details TEXT)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_date, p_order);
    DECLARE v_status VARCHAR(16) DEFAULT UPPER(TRIM(p_status));
    DECLARE v_now DATETIME DEFAULT UTC_TIMESTAMP();
    IF v_order_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF v_status IS NULL OR v_status NOT IN ('NONE', 'SENT_TO_FIX', 'SUSPENDED') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    UPDATE orders
       SET suspend_status = v_status,
           suspend_user = IF(v_status = 'NONE', NULL, p_user),
           suspend_details = IF(v_status = 'NONE', NULL, p_details),
           suspend_time = IF(v_status = 'NONE', NULL, v_now)
     WHERE id = v_order_id;
    INSERT INTO order_suspensions (order_id, status, user, details, time)
        VALUES (v_order_id, v_status, p_user, p_details, v_now);
END //

-- The order's MINIX colours joined by "|"; NULL for an unknown order.
CREATE FUNCTION func_GetOrderData_MinixColour(p_manifest DATE, p_order VARCHAR(64)) RETURNS TEXT
    READS SQL DATA
BEGIN
    RETURN (SELECT minix_colours FROM orders WHERE id = func_OrderId(p_manifest, p_order));
END //

-- tmpTable_Summary: one row per part of the order and slab it is nested on
-- (parts not nested: one row with an empty slab).
CREATE PROCEDURE proc_Statistic_Order(IN p_date DATE, IN p_order VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmpTable_Summary;
    CREATE TEMPORARY TABLE tmpTable_Summary (
        manifest    DATE NULL,
        `order`     VARCHAR(64) NOT NULL,
        part        VARCHAR(64) NOT NULL,
        is_rework   TINYINT(1) NOT NULL,
        nested_slab VARCHAR(64) NOT NULL,
        qty_nested  INT NOT NULL
    );
    INSERT INTO tmpTable_Summary
        SELECT o.manifest, o.`order`, p.part, IF(r.part_id IS NULL, 0, 1),
               COALESCE(np.slab_ref, ''),
               IF(np.id IS NULL, 0,
                  GREATEST(1, CHAR_LENGTH(TRIM(BOTH '|' FROM COALESCE(np.positions, '')))
                              - CHAR_LENGTH(REPLACE(TRIM(BOTH '|' FROM COALESCE(np.positions, '')), '|', '')) + 1))
          FROM order_parts p
          JOIN orders o ON o.id = p.order_id
          LEFT JOIN nested_parts np ON np.part_id = p.id AND np.slab_ref <> 'NOT NESTED'
          LEFT JOIN reworks r ON r.part_id = p.id
         WHERE p.order_id = func_OrderId(p_date, p_order) AND p.removed = 0
         ORDER BY p.part, np.created_at;
END //

-- ---------------------------------------------------------------- manifest statistics

-- tmpTable_SlabStatistic: per nesting date, the slabs mostly covered by the
-- manifest's parts and the manifest's parts on slabs; tmpTable_ManifestStatistic:
-- orders and parts of the manifest by state, with a TOTAL row.
CREATE PROCEDURE proc_Statistic_Manifest(IN p_manifest DATE)
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmpTable_SlabStatistic;
    DROP TEMPORARY TABLE IF EXISTS tmpTable_ManifestStatistic;
    DROP TEMPORARY TABLE IF EXISTS tmp_StatParts;
    CREATE TEMPORARY TABLE tmpTable_SlabStatistic (
        `date`      DATE NOT NULL,
        slabs_qty   INT NOT NULL,
        cnc_qty     INT NOT NULL,
        jet_qty     INT NOT NULL,
        parts_qty   INT NOT NULL,
        reworks_qty INT NOT NULL,
        strip_sets  INT NOT NULL
    );
    CREATE TEMPORARY TABLE tmpTable_ManifestStatistic (
        title     VARCHAR(32) NOT NULL,
        orders    VARCHAR(32) NOT NULL,
        parts     INT NOT NULL,
        worktops  INT NOT NULL,
        upstands  INT NOT NULL
    );
    -- The manifest's parts on real, not cancelled slabs.
    CREATE TEMPORARY TABLE tmp_StatParts AS
        SELECT ns.reference, DATE(ns.created_at) AS nest_date, ns.total, ns.thick AS slab_thick,
               p.lenght * p.width AS area, COALESCE(np.path, '') AS path, np.strip_set,
               COALESCE(t.is_upstand, 0) AS is_upstand,
               (r.part_id IS NOT NULL AND EXISTS (
                   SELECT 1 FROM nested_parts e
                    WHERE e.part_id = np.part_id AND e.slab_ref <> 'NOT NESTED' AND e.slab_ref <> np.slab_ref
                      AND (e.created_at < np.created_at OR (e.created_at = np.created_at AND e.id < np.id)))) AS is_rework
          FROM nested_parts np
          JOIN nested_slabs ns ON ns.reference = np.slab_ref AND ns.cancelled_at IS NULL
          JOIN order_parts p ON p.id = np.part_id
          JOIN orders o ON o.id = p.order_id
          LEFT JOIN part_types t ON t.name = p.type
          LEFT JOIN reworks r ON r.part_id = p.id
         WHERE o.manifest = p_manifest;
    -- Upstand strips on slabs thicker or thinner than the standard 20 mm.
    INSERT INTO tmpTable_SlabStatistic
        SELECT d.nest_date,
               (SELECT COUNT(*) FROM (SELECT reference, MAX(total) AS total, SUM(area) AS area, MIN(nest_date) AS nest_date
                                        FROM tmp_StatParts GROUP BY reference) s
                 WHERE s.nest_date = d.nest_date AND s.total > 0 AND s.area > s.total / 2),
               SUM(FIND_IN_SET('CNC', d.path) > 0),
               SUM(FIND_IN_SET('JET', d.path) > 0),
               SUM(d.is_rework = 0),
               SUM(d.is_rework = 1),
               COUNT(DISTINCT IF(d.strip_set >= 0 AND d.slab_thick <> 20, CONCAT(d.reference, '#', d.strip_set), NULL))
          FROM tmp_StatParts d
         GROUP BY d.nest_date
         ORDER BY d.nest_date;

    INSERT INTO tmpTable_ManifestStatistic
        SELECT x.title, CAST(COUNT(DISTINCT x.order_id) AS CHAR), COUNT(x.part_id),
               CAST(COALESCE(SUM(x.part_id IS NOT NULL AND x.is_upstand = 0), 0) AS SIGNED),
               CAST(COALESCE(SUM(x.part_id IS NOT NULL AND x.is_upstand = 1), 0) AS SIGNED)
          FROM (SELECT CASE WHEN o.removed = 1 THEN 'REMOVED'
                            WHEN p.id IS NOT NULL AND EXISTS (SELECT 1 FROM nested_parts np
                                                               WHERE np.part_id = p.id AND np.slab_ref <> 'NOT NESTED') THEN 'NESTED'
                            ELSE 'NOT NESTED' END AS title,
                       o.id AS order_id, p.id AS part_id, COALESCE(t.is_upstand, 0) AS is_upstand
                  FROM orders o
                  LEFT JOIN order_parts p ON p.order_id = o.id AND p.removed = 0
                  LEFT JOIN part_types t ON t.name = p.type
                 WHERE o.manifest = p_manifest) x
         GROUP BY x.title
         ORDER BY FIELD(x.title, 'NESTED', 'NOT NESTED', 'REMOVED');
    INSERT INTO tmpTable_ManifestStatistic
        SELECT 'TOTAL', CAST(COUNT(DISTINCT o.id) AS CHAR), COUNT(p.id),
               CAST(COALESCE(SUM(p.id IS NOT NULL AND COALESCE(t.is_upstand, 0) = 0), 0) AS SIGNED),
               CAST(COALESCE(SUM(p.id IS NOT NULL AND COALESCE(t.is_upstand, 0) = 1), 0) AS SIGNED)
          FROM orders o
          LEFT JOIN order_parts p ON p.order_id = o.id AND p.removed = 0
          LEFT JOIN part_types t ON t.name = p.type
         WHERE o.manifest = p_manifest;
    DROP TEMPORARY TABLE IF EXISTS tmp_StatParts;
END //

-- Areas (m2) and shares (%) of the slabs nested from p_from to p_to: in
-- total, by thickness, by SKU and by day and SKU.
CREATE PROCEDURE proc_Statistic_SlabsArea(IN p_from DATE, IN p_to DATE)
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_Total_Grp_Total;
    DROP TEMPORARY TABLE IF EXISTS tmp_Total_Grp_Thick;
    DROP TEMPORARY TABLE IF EXISTS tmp_Total_Grp_Sku;
    DROP TEMPORARY TABLE IF EXISTS tmp_Grp_Day_Sku;
    DROP TEMPORARY TABLE IF EXISTS tmp_AreaSlabs;
    CREATE TEMPORARY TABLE tmp_AreaSlabs AS
        SELECT DATE(created_at) AS `day`, COALESCE(sku, '') AS sku, thick,
               total / 1000000 AS total_area, used / 1000000 AS used_area,
               mach / 1000000 AS machining_area, scrap / 1000000 AS scrap_area
          FROM nested_slabs
         WHERE cancelled_at IS NULL AND DATE(created_at) BETWEEN p_from AND p_to;
    CREATE TEMPORARY TABLE tmp_Total_Grp_Total AS
        SELECT COUNT(*) AS qty, COALESCE(SUM(total_area), 0) AS total_area, COALESCE(SUM(used_area), 0) AS used_area,
               COALESCE(SUM(machining_area), 0) AS machining_area, COALESCE(SUM(scrap_area), 0) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs;
    CREATE TEMPORARY TABLE tmp_Total_Grp_Thick AS
        SELECT thick, COUNT(*) AS qty, SUM(total_area) AS total_area, SUM(used_area) AS used_area,
               SUM(machining_area) AS machining_area, SUM(scrap_area) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs GROUP BY thick ORDER BY thick;
    CREATE TEMPORARY TABLE tmp_Total_Grp_Sku AS
        SELECT sku, thick, COUNT(*) AS qty, SUM(total_area) AS total_area, SUM(used_area) AS used_area,
               SUM(machining_area) AS machining_area, SUM(scrap_area) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs GROUP BY sku, thick ORDER BY sku, thick;
    CREATE TEMPORARY TABLE tmp_Grp_Day_Sku AS
        SELECT `day`, sku, thick, COUNT(*) AS qty, SUM(total_area) AS total_area, SUM(used_area) AS used_area,
               SUM(machining_area) AS machining_area, SUM(scrap_area) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs GROUP BY `day`, sku, thick ORDER BY `day`, sku, thick;
    DROP TEMPORARY TABLE IF EXISTS tmp_AreaSlabs;
END //

-- tmpTable_Summary (strips shape): the upstand parts of a manifest (of one
-- order when p_order is given) by SKU, order and height: nested, on a
-- cancelled slab and not nested yet (hold), with their lengths.
CREATE PROCEDURE proc_UpstandStrips_FullList(IN p_manifest DATE, IN p_order VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmpTable_Summary;
    DROP TEMPORARY TABLE IF EXISTS tmp_StripParts;
    CREATE TEMPORARY TABLE tmp_StripParts AS
        SELECT p.sku, o.`order`, CAST(ROUND(p.width) AS SIGNED) AS height, p.part, p.lenght,
               IF(COALESCE(t.is_mini_maxi_upstand, 0) = 1, 0, 1) AS is_standard,
               CASE WHEN EXISTS (SELECT 1 FROM nested_parts np WHERE np.part_id = p.id AND np.slab_ref <> 'NOT NESTED') THEN 'NESTED'
                    WHEN EXISTS (SELECT 1 FROM cancelled_slab_parts c WHERE c.part_id = p.id) THEN 'CANCELLED'
                    ELSE 'HOLD' END AS state
          FROM order_parts p
          JOIN orders o ON o.id = p.order_id
          JOIN part_types t ON t.name = p.type AND t.is_upstand = 1
         WHERE o.manifest = p_manifest AND o.removed = 0 AND p.removed = 0
           AND (p_order IS NULL OR TRIM(p_order) = '' OR o.`order` = TRIM(p_order));
    CREATE TEMPORARY TABLE tmpTable_Summary (
        sku                 VARCHAR(32) NOT NULL,
        `order`             VARCHAR(64) NOT NULL,
        height              INT NOT NULL,
        nested_parts_qty    INT NOT NULL,
        nested_parts        TEXT NOT NULL,
        nested_lenghts      TEXT NOT NULL,
        cancelled_parts_qty INT NOT NULL,
        cancelled_parts     TEXT NOT NULL,
        cancelled_lenghts   TEXT NOT NULL,
        hold_parts_qty      INT NOT NULL,
        hold_parts          TEXT NOT NULL,
        hold_lenghts        TEXT NOT NULL,
        is_standard         TINYINT(1) NOT NULL
    );
    INSERT INTO tmpTable_Summary
        SELECT sku, `order`, height,
               SUM(state = 'NESTED'),
               COALESCE(GROUP_CONCAT(IF(state = 'NESTED', part, NULL) ORDER BY part SEPARATOR ','), ''),
               COALESCE(GROUP_CONCAT(IF(state = 'NESTED', lenght, NULL) ORDER BY part SEPARATOR ','), ''),
               SUM(state = 'CANCELLED'),
               COALESCE(GROUP_CONCAT(IF(state = 'CANCELLED', part, NULL) ORDER BY part SEPARATOR ','), ''),
               COALESCE(GROUP_CONCAT(IF(state = 'CANCELLED', lenght, NULL) ORDER BY part SEPARATOR ','), ''),
               SUM(state = 'HOLD'),
               COALESCE(GROUP_CONCAT(IF(state = 'HOLD', part, NULL) ORDER BY part SEPARATOR ','), ''),
               COALESCE(GROUP_CONCAT(IF(state = 'HOLD', lenght, NULL) ORDER BY part SEPARATOR ','), ''),
               MIN(is_standard)
          FROM tmp_StripParts
         GROUP BY sku, `order`, height, is_standard
         ORDER BY sku, `order`, height;
    DROP TEMPORARY TABLE IF EXISTS tmp_StripParts;
END //

-- ---------------------------------------------------------------- nesting

-- TRUE when the reference names no program, nested slab or nested part yet
-- (cancelled ones included).
CREATE FUNCTION func_CheckSlabID(p_slab_id VARCHAR(64)) RETURNS BOOLEAN
    READS SQL DATA
BEGIN
    DECLARE v_ref VARCHAR(64) DEFAULT TRIM(p_slab_id);
    RETURN v_ref IS NOT NULL AND v_ref <> '' AND v_ref <> 'NOT NESTED'
       AND NOT EXISTS (SELECT 1 FROM cutting_programs WHERE reference = v_ref)
       AND NOT EXISTS (SELECT 1 FROM nested_slabs WHERE reference = v_ref)
       AND NOT EXISTS (SELECT 1 FROM nested_parts WHERE slab_ref = v_ref)
       AND NOT EXISTS (SELECT 1 FROM cancelled_slab_parts WHERE slab_ref = v_ref);
END //

-- Places a part on a slab, or on the pseudo slab 'NOT NESTED' (set -1, no
-- route or positions). A part placed on a real slab leaves 'NOT NESTED'.
-- MyError_1 order not in the manifest, MyError_2 unknown part.
CREATE PROCEDURE proc_Nesting_AssignSlab(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64),
                                         IN p_slab VARCHAR(64), IN p_set INT, IN p_path VARCHAR(32),
                                         IN p_fullpath VARCHAR(255), IN p_positions TEXT)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_date, p_order);
    DECLARE v_part_id INT UNSIGNED;
    DECLARE v_slab VARCHAR(64) DEFAULT TRIM(p_slab);
    IF v_order_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    SET v_part_id = func_PartId(v_order_id, p_part);
    IF v_part_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    IF v_slab IS NULL OR v_slab = '' THEN
        SET v_slab = 'NOT NESTED';
    END IF;
    INSERT INTO nested_parts (part_id, slab_ref, strip_set, path, full_path, positions)
        VALUES (v_part_id, v_slab, IF(v_slab = 'NOT NESTED', -1, COALESCE(p_set, -1)),
                NULLIF(TRIM(p_path), ''), NULLIF(TRIM(p_fullpath), ''), NULLIF(TRIM(p_positions), ''))
        ON DUPLICATE KEY UPDATE strip_set = VALUES(strip_set), path = VALUES(path),
                                full_path = VALUES(full_path), positions = VALUES(positions);
    IF v_slab <> 'NOT NESTED' THEN
        DELETE FROM nested_parts WHERE part_id = v_part_id AND slab_ref = 'NOT NESTED';
    END IF;
END //

-- Edge data of a nested part (empty or NULL texts keep the stored ones).
-- MyError_1 order not in the manifest, MyError_2 unknown part, MyError_3
-- the part's type is not a known part type.
CREATE PROCEDURE proc_Nesting_AddPartDetails(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64),
                                             IN p_ab VARCHAR(255), IN p_bc VARCHAR(255),
                                             IN p_cd VARCHAR(255), IN p_ad VARCHAR(255))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_date, p_order);
    DECLARE v_part_id INT UNSIGNED;
    IF v_order_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    SET v_part_id = func_PartId(v_order_id, p_part);
    IF v_part_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM order_parts p JOIN part_types t ON t.name = p.type WHERE p.id = v_part_id) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
    END IF;
    UPDATE order_parts
       SET ab_details = COALESCE(NULLIF(TRIM(p_ab), ''), ab_details),
           bc_details = COALESCE(NULLIF(TRIM(p_bc), ''), bc_details),
           cd_details = COALESCE(NULLIF(TRIM(p_cd), ''), cd_details),
           ad_details = COALESCE(NULLIF(TRIM(p_ad), ''), ad_details)
     WHERE id = v_part_id;
END //

-- Records stock pieces nested on a slab; the quantity is the number of
-- label positions. MyError_1 unknown group, MyError_2 part not in the group,
-- MyError_3 SKU not in the slab catalogue, MyError_4 no IFS code for the
-- part in that SKU.
CREATE PROCEDURE proc_Nesting_AssignSlab_Stock(IN p_group VARCHAR(64), IN p_part VARCHAR(64), IN p_slab VARCHAR(64),
                                               IN p_sku VARCHAR(32), IN p_path VARCHAR(32),
                                               IN p_fullpath VARCHAR(255), IN p_positions TEXT)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_group VARCHAR(64) DEFAULT TRIM(p_group);
    DECLARE v_part VARCHAR(64) DEFAULT TRIM(p_part);
    DECLARE v_sku VARCHAR(32) DEFAULT TRIM(p_sku);
    DECLARE v_positions TEXT DEFAULT TRIM(BOTH '|' FROM TRIM(COALESCE(p_positions, '')));
    IF NOT EXISTS (SELECT 1 FROM stock_groups WHERE name = v_group) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM stock_parts WHERE group_name = v_group AND part = v_part) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM slabs WHERE sku = v_sku) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM stock_part_variants
                    WHERE group_name = v_group AND part = v_part AND sku = v_sku AND ifs <> '') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_4';
    END IF;
    INSERT INTO stock_nested (group_name, part, sku, slab_ref, qty, path, full_path, positions)
        VALUES (v_group, v_part, v_sku, TRIM(p_slab),
                IF(v_positions = '', 0, CHAR_LENGTH(v_positions) - CHAR_LENGTH(REPLACE(v_positions, '|', '')) + 1),
                NULLIF(TRIM(p_path), ''), NULLIF(TRIM(p_fullpath), ''), NULLIF(v_positions, ''))
        ON DUPLICATE KEY UPDATE qty = VALUES(qty), path = VALUES(path), full_path = VALUES(full_path),
                                positions = VALUES(positions);
END //

-- Edge data of a stock part. MyError_1 unknown group, MyError_2 part not in the group.
CREATE PROCEDURE proc_Nesting_AddPartDetails_Stock(IN p_group VARCHAR(64), IN p_part VARCHAR(64),
                                                   IN p_ab VARCHAR(255), IN p_bc VARCHAR(255),
                                                   IN p_cd VARCHAR(255), IN p_ad VARCHAR(255))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_group VARCHAR(64) DEFAULT TRIM(p_group);
    DECLARE v_part VARCHAR(64) DEFAULT TRIM(p_part);
    IF NOT EXISTS (SELECT 1 FROM stock_groups WHERE name = v_group) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM stock_parts WHERE group_name = v_group AND part = v_part) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    UPDATE stock_parts
       SET ab_details = COALESCE(NULLIF(TRIM(p_ab), ''), ab_details),
           bc_details = COALESCE(NULLIF(TRIM(p_bc), ''), bc_details),
           cd_details = COALESCE(NULLIF(TRIM(p_cd), ''), cd_details),
           ad_details = COALESCE(NULLIF(TRIM(p_ad), ''), ad_details)
     WHERE group_name = v_group AND part = v_part;
END //

-- Records a nested slab's figures. A slab is recorded once: a second save
-- of the same reference fails with a duplicate key.
CREATE PROCEDURE proc_Nesting_AddSlabData(IN p_slabid VARCHAR(64), IN p_lenght DOUBLE, IN p_width DOUBLE,
                                          IN p_thick DOUBLE, IN p_total DOUBLE, IN p_used DOUBLE,
                                          IN p_mach DOUBLE, IN p_scrap DOUBLE, IN p_time INT,
                                          IN p_upsqty INT, IN p_stripqty INT, IN p_labels TEXT)
    MODIFIES SQL DATA
BEGIN
    INSERT INTO nested_slabs (reference, lenght, width, thick, total, used, mach, scrap, time, upsqty, stripqty, labels)
        VALUES (TRIM(p_slabid), COALESCE(p_lenght, 0), COALESCE(p_width, 0), COALESCE(p_thick, 0),
                COALESCE(p_total, 0), COALESCE(p_used, 0), COALESCE(p_mach, 0), COALESCE(p_scrap, 0),
                COALESCE(p_time, 0), COALESCE(p_upsqty, 0), COALESCE(p_stripqty, 0), p_labels);
END //

-- ---------------------------------------------------------------- terminals

-- A scanned part (or every part of the order when p_part is empty), from
-- every manifest that holds the order, the latest last; the scan is logged.
CREATE PROCEDURE proc_Scanner_OrderInfo(IN p_order VARCHAR(64), IN p_part VARCHAR(64), IN p_user VARCHAR(100))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_done BOOLEAN DEFAULT FALSE;
    DECLARE v_order_id INT UNSIGNED;
    DECLARE c_orders CURSOR FOR
        SELECT id FROM orders WHERE `order` = TRIM(p_order) ORDER BY manifest_key;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = TRUE;

    CALL proc_OrderInfo_Fill(NULL, NULL);
    DROP TEMPORARY TABLE IF EXISTS tmp_ScannerRows;
    CREATE TEMPORARY TABLE tmp_ScannerRows AS SELECT * FROM tmpTable_OrderInfoData;
    OPEN c_orders;
    read_orders: LOOP
        FETCH c_orders INTO v_order_id;
        IF v_done THEN
            LEAVE read_orders;
        END IF;
        CALL proc_OrderInfo_Fill(v_order_id, NULLIF(TRIM(p_part), ''));
        INSERT INTO tmp_ScannerRows SELECT * FROM tmpTable_OrderInfoData;
    END LOOP;
    CLOSE c_orders;
    CALL proc_OrderInfo_Fill(NULL, NULL);
    INSERT INTO tmpTable_OrderInfoData SELECT * FROM tmp_ScannerRows;
    DROP TEMPORARY TABLE IF EXISTS tmp_ScannerRows;
    INSERT INTO scan_log (user, `order`, part) VALUES (p_user, TRIM(COALESCE(p_order, '')), TRIM(COALESCE(p_part, '')));
END //

DELIMITER ;
